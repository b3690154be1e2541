#pragma once
// The database engine layer: Jet and DAO as the program knew them, over SQLite.
#include "compat/dao/daoconstants.h"
#include "compat/dao/daoerror.h"
#include "compat/dao/database.h"
#include "compat/dao/dbengine.h"
#include "compat/dao/field.h"
#include "compat/dao/index.h"
#include "compat/dao/jetcollation.h"
#include "compat/dao/jetsql.h"
#include "compat/dao/querydef.h"
#include "compat/dao/recordset.h"
#include "compat/dao/relation.h"
#include "compat/dao/tabledef.h"
