// Two stations on one database file memorising new references at once: this process through
// the reference fields, another one with its own connection that takes the next code first.
#include "compat/dao/dao.h"
#include "operation/camposreferencia.h"
#include "operation/selectorreferencia.h"
#include "support/operacionprueba.h"
#include "support/procesohijo.h"

#include <gtest/gtest.h>
#include <unistd.h>

using trebuc::Variant;

namespace {

// The other station's orders: b begin, w insert the next customer code, C answer at once and
// commit after 400 ms. Each is answered k (done) or E (an error).
constexpr const char* kOrdenes = "bwC";

class SelectorNombre : public SelectorReferencia {
public:
    bool Accion(QWidget*, int16_t, int32_t& Cod, QString& Nom) override {
        Cod = 0;
        Nom = QStringLiteral("NUEVA");
        return true;
    }
};

class CodigosReferenciaTest : public OperacionPrueba {
protected:
    void TearDown() override {
        dao::DBEngine::setLockTimeout(1000);
        OperacionPrueba::TearDown();
    }
    QList<int32_t> codigos() {
        QList<int32_t> l;
        dao::Recordset rs =
            db.OpenRecordset("SELECT CODCLI FROM CLIENTE ORDER BY CODCLI", dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            l << rs.Value(0).toLong();
        return l;
    }
};

} // namespace

// The other station: opens the program folder's database and runs its parent's orders.
TEST(OtraEstacionCodigos, RunsOrders) {
    const EncargoHijo encargo = EncargoDelHijo();
    if (encargo.carpeta.isEmpty()) GTEST_SKIP() << "runs only as the child of the two-station test";
    setCarpetaPrograma(encargo.carpeta);
    Literal::CargarTextosBase();
    ConfiguracionPorDefecto();
    dao::Database db;
    ASSERT_TRUE(AbrirBaseDatos(db));
    dao::Workspace& ws = dao::DBEngine::Workspaces(0);
    auto correr = [](const std::function<void()>& fn) {
        try {
            fn();
            return 'k';
        } catch (const dao::DaoError&) {
            return 'E';
        }
    };
    for (;;) {
        const char c = EsperarSenalHijo(encargo.fdOrden, kOrdenes);
        char respuesta = 'k';
        switch (c) {
        case 'b':
            respuesta = correr([&] { ws.BeginTrans(); });
            break;
        case 'w':
            respuesta = correr([&] {
                db.Execute(
                    "INSERT INTO CLIENTE (CODCLI, NOMCLI) SELECT MAX(CODCLI) + 1, 'OTRA' FROM CLIENTE");
            });
            break;
        case 'C':
            SenalAlPadre(encargo.fd, 'k');
            ::usleep(400000);
            respuesta = correr([&] { ws.CommitTrans(); });
            break;
        default:
            db.Close();
            return; // the parent has gone
        }
        SenalAlPadre(encargo.fd, respuesta);
    }
}

TEST_F(CodigosReferenciaTest, ACodeTakenMeanwhileByAnotherStationGivesTheNextOne) {
    db.Execute("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (1, 'UNA')");
    General().MemorizarReferencias = 2;
    CamposReferencia campos(n());
    SelectorNombre selector;
    campos.Selector = &selector;
    ProcesoHijo otra = LanzarHijo(QStringLiteral("OtraEstacionCodigos.*"), dir.path(), QString());
    ASSERT_GT(otra.pid, 0);
    dao::DBEngine::setLockTimeout(10000);
    auto orden = [&](char c) {
        OrdenAlHijo(otra, c);
        return EsperarSenalHijo(otra.fd, "kE");
    };
    ASSERT_EQ(orden('b'), 'k');
    ASSERT_EQ(orden('w'), 'k'); // code 2 written, not committed
    ASSERT_EQ(orden('C'), 'k'); // committed in 400 ms
    // this station reads 1 as the highest, waits for the lock, finds 2 taken and takes 3
    EXPECT_TRUE(campos.BuscarReferencia(1, "n"));
    EXPECT_EQ(EsperarSenalHijo(otra.fd, "kE"), 'k');
    MatarHijo(otra);
    EXPECT_EQ(n().Pantalla.Texto(Campo::cdCli), "000003");
    EXPECT_EQ(n().Pantalla.Texto(Campo::LbCli), "NUEVA");
    EXPECT_EQ(codigos(), (QList<int32_t>{1, 2, 3}));
    EXPECT_EQ(cuenta("SELECT CODCLI FROM CLIENTE WHERE NOMCLI = 'NUEVA'"), 3);
    EXPECT_EQ(mensajes.count(), 0);
}
