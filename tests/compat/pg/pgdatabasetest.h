#pragma once
#include "compat/dao/pgconnection.h"
#include "support/pgcluster.h"

#include <gtest/gtest.h>

#include <memory>

// A database of its own on the program's throwaway server, with the layer's functions.
class PgDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        PG_CLUSTER_OR_SKIP(cluster);
        conninfo = cluster->createDatabase(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_FALSE(conninfo.isEmpty());
        db = dao::PgConnection::open(conninfo);
        db->installFunctions();
    }
    QString conninfo;
    std::shared_ptr<dao::PgConnection> db;
};
