#pragma once
// The weighing editor's model on a program folder with its database: customers 1 and 12,
// products 3 and 5 (5 with a price), one weighings row at a time, and a picker double.
#include "data/svrdat/maestrosprueba.h"

#include "compat/trebuc/vbformat.h"
#include "data/buffpes.h"
#include "data/svrdat.h"
#include "dialogs/edicionpesada.h"
#include "operation/selectorreferencia.h"
#include "startup/formatos.h"

#include <QQueue>
#include <memory>

// Answers the picker's calls from a queue (cancelled once it is empty) and notes each call.
class SelectorPrueba : public SelectorReferencia {
public:
    struct Llamada {
        int16_t ref;
        QString nom;
    };
    struct Respuesta {
        bool ok;
        int32_t cod;
        QString nom;
    };
    bool Accion(QWidget*, int16_t ref, int32_t& Cod, QString& Nom) override {
        llamadas.append({ref, Nom});
        const Respuesta r = respuestas.isEmpty() ? Respuesta{false, 0, {}} : respuestas.dequeue();
        Cod = r.ok ? r.cod : 0;
        Nom = r.ok ? r.nom : QString();
        return r.ok;
    }
    QList<Llamada> llamadas;
    QQueue<Respuesta> respuestas;
};

class EdicionPesadaPrueba : public MaestrosPrueba {
protected:
    void SetUp() override {
        MaestrosPrueba::SetUp();
        trebuc::Vb::setSeparadores(QLatin1Char('.'), QLatin1Char(','));
        cliente(1, "UNO");
        cliente(12, "GARCIA");
        producto(3, "GRAVA");
        producto(5, "ARENA", {{"PRECIO1", 2.5}});
        servicio = std::make_unique<SvrDat>();
        ed = std::make_unique<EdicionPesada>(*servicio, &selector);
    }
    void TearDown() override {
        ed.reset();
        servicio.reset();
        trebuc::Vb::setSeparadores(QLatin1Char('.'), QLatin1Char(','));
        MaestrosPrueba::TearDown();
    }

    static QDateTime fecha(int y, int m, int d, int h = 0, int mi = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, mi), Qt::UTC);
    }
    static QString ver(const trebuc::Variant& v) {
        switch (v.type()) {
        case trebuc::Variant::Type::Empty:
            return "Empty";
        case trebuc::Variant::Type::Null:
            return "Null";
        case trebuc::Variant::Type::Single:
            return "s" + v.toString();
        default:
            return v.toString();
        }
    }

    // A weighings row: a plain weighing with the given columns over it.
    void pesada(const Valores& valores) {
        Valores todos{{"NUMPES", 41},
                      {"NUMBAS", 1},
                      {"FCH_ENT", fecha(2024, 3, 15, 9, 30)},
                      {"FCH_SAL", fecha(2024, 3, 15, 17, 45)},
                      {"ES_TARA", true},
                      {"PES_ENT", 12000.0},
                      {"PES_SAL", 30000.0},
                      {"MERMA", 0.0},
                      {"CODCLI", 12},
                      {"CODPRD", 3}};
        for (const auto& [campo, valor] : valores) {
            bool puesto = false;
            for (auto& t : todos)
                if (t.first == campo) t.second = valor, puesto = true;
            if (!puesto) todos << qMakePair(campo, valor);
        }
        agregar("PESADA", todos);
    }
    dao::Recordset fila() {
        dao::Recordset rs = db.OpenRecordset("PESADA", dao::dbOpenTable);
        rs.MoveFirst();
        return rs;
    }
    void cargar(BuffPes& b) {
        dao::Recordset rs = fila();
        b.Pesada2Bff(rs);
        rs.Close();
    }
    void escribirFila(const BuffPes& b) {
        dao::Recordset rs = fila();
        rs.Edit();
        b.Bff2Pesada(rs);
        rs.Update();
        rs.Close();
    }
    // The row's columns that an edit can change, as text.
    QStringList filaGuardada() {
        QStringList out;
        dao::Recordset rs = fila();
        for (const char* c :
             {"ES_TARA", "PES_ENT", "PES_SAL", "MERMA", "MATRIC", "NOMAX1", "CODCLI", "CODPRD", "NUMPES",
              "FCH_ENT", "FCH_SAL", "Precio", "Importe", "IVAPc", "Dinero", "PORCEN", "NETOM"})
            out << ver(rs.Value(QString::fromLatin1(c)));
        rs.Close();
        return out;
    }
    // The buffer's data fields, to tell whether anything changed.
    static QStringList instantanea(const BuffPes& b) {
        QStringList out;
        for (const trebuc::Variant* v :
             {&b.NmPes, &b.NmBas,   &b.Fecha, &b.Matri, &b.Remol, &b.Hor_E, &b.Hor_S, &b.cdCli, &b.NmCli,
              &b.CdPrd, &b.NmPrd,   &b.Bruto, &b.Tara,  &b.Neto1, &b.Merma, &b.Neto2, &b.Pre_E, &b.Imp_E,
              &b.Desct, &b.DesctPc, &b.Im2_E, &b.IVA,   &b.IVAPc, &b.Total, &b.Porct, &b.Parci})
            out << ver(*v);
        for (int16_t i = 1; i <= 6; ++i)
            out << ver(b.CdAux(i)) << ver(b.NmAux(i));
        out << (b.entradatara ? "tara" : "bruto");
        return out;
    }
    // Loads the row into the editor, lets the operator act, saves with F2 and writes the row.
    template <typename Fn> QStringList guardarTras(Fn accion) {
        BuffPes b;
        cargar(b);
        ed->Cargar(b, false);
        accion();
        EXPECT_TRUE(ed->Tecla(113));
        ed->Guardar(b);
        escribirFila(b);
        return filaGuardada();
    }
    // A fresh editor over one default row.
    void abrir() {
        db.Execute("DELETE FROM PESADA");
        pesada({});
        BuffPes b;
        cargar(b);
        ed = std::make_unique<EdicionPesada>(*servicio, &selector);
        ed->Cargar(b, false);
    }

    SelectorPrueba selector;
    std::unique_ptr<SvrDat> servicio;
    std::unique_ptr<EdicionPesada> ed;
};
