// The export of browsed weighings on a real database file and a real export file.
#include "data/svrdat/maestrosprueba.h"

#include "compat/trebuc/codec1252.h"
#include "data/buffpes.h"
#include "printing/datosexportacion.h"
#include "printing/exportacionpesadas.h"
#include "support/recordingmessages.h"

#include <QFileInfo>
#include <QSet>

using trebuc::Variant;

namespace {

// The export file, refusing every write from the nth (counted from 1) while negar holds.
class EscritorQueFalla : public EscritorFicheroExportacion {
public:
    // Keeps a reference to negar, so a test can allow writes again while the export lives. The
    // flag must outlive this writer.
    EscritorQueFalla(int desde, bool& negar) : m_desde(desde), m_negar(negar) {}
    bool Escribir(const QByteArray& bytes) override {
        // Writes are counted only while negar holds, and a refused one never reaches the file.
        // With desde = 3, two lines get through and the third and later ones fail.
        if (m_negar && ++m_escritas >= m_desde) return false;
        return EscritorFicheroExportacion::Escribir(bytes);
    }

private:
    int m_desde;
    bool& m_negar;
    int m_escritas = 0;
};

class ExportacionPesadasTest : public MaestrosPrueba {
protected:
    void SetUp() override {
        MaestrosPrueba::SetUp();
        General().FicheroTexto = true;
        // Only the path is set and no file is made, which the tests that expect a missing file
        // rely on.
        General().NombreTexto = dir.file("export.txt");
    }

    // Adds weighings desde to hasta. Number, plate, supplier, times and entry weight depend on n,
    // so a line that is swapped or repeated can be told apart.
    void pesadas(int desde, int hasta) {
        // A single transaction covers the whole batch, which matters for the test that adds 10000
        // rows.
        ws().BeginTrans();
        dao::Recordset rs = db.OpenRecordset("PESADA", dao::dbOpenTable);
        for (int n = desde; n <= hasta; ++n) {
            rs.AddNew();
            rs.setValue("NUMPES", n);
            rs.setValue("NUMBAS", 1);
            // Weighing 2 has the one plate with a letter outside ASCII, which the encoding test
            // needs.
            rs.setValue("MATRIC", n == 2 ? QStringLiteral("1234ÑBC") : QStringLiteral("M%1").arg(n));
            rs.setValue("CODPRV", n * 10);
            // The seconds keep the times distinct within one day. Even n = 10000 only reaches
            // 10:46:40 here, and QTime would wrap round at midnight.
            rs.setValue("FCH_ENT", QDateTime(QDate(2026, 3, 1), QTime(8, 0).addSecs(n), Qt::UTC));
            rs.setValue("FCH_SAL", QDateTime(QDate(2026, 3, 1), QTime(9, 0).addSecs(n), Qt::UTC));
            rs.setValue("PES_ENT", 30000.0 + n);
            rs.setValue("PES_SAL", 12000.0);
            rs.Update();
        }
        rs.Close();
        ws().CommitTrans();
    }
    // What the viewer holds: the weighings, highest number first.
    dao::Recordset visor() {
        return db.OpenRecordset("SELECT * FROM PESADA ORDER BY NUMPES DESC", dao::dbOpenDynaset);
    }
    // The line that weighing numero must give, read on its own.
    QByteArray lineaDe(int numero) {
        dao::Recordset rs =
            db.OpenRecordset("SELECT * FROM PESADA WHERE NUMPES = ?", dao::dbOpenSnapshot, {numero});
        BuffPes b;
        b.Pesada2Bff(rs);
        rs.Close();
        // Built with LineaExportacion itself, so comparisons with these bytes check which
        // weighings go out, in which order and encoding, but not the layout of a line.
        return trebuc::Cp1252::encode(LineaExportacion(b)) + "\r\n";
    }
    QByteArray lineas(std::initializer_list<int> numeros) {
        QByteArray out;
        for (int n : numeros)
            out += lineaDe(n);
        return out;
    }
    // Ticks until the export stops or ends.
    static void correr(ExportacionPesadas& e, int maxLineas = 0) {
        // The limit on the ticks makes an export that never stops fail the checks after the call
        // instead of hanging the test run.
        for (int i = 0; i < 100000 && e.Fase() != ExportacionPesadas::Parada &&
                        e.Fase() != ExportacionPesadas::Terminada;
             ++i)
            e.Paso(maxLineas);
    }
    // Ticks until the weighings are counted.
    static void contar(ExportacionPesadas& e, int maxFilas = 0) {
        // Returns as soon as the count is done. Without a prior Haz nothing is written, so a test
        // can look at the total first.
        for (int i = 0; i < 100000 && !e.Contado(); ++i)
            e.Paso(maxFilas);
    }
    static QList<QByteArray> partes(const QByteArray& contenido) {
        // Complete lines end in a line feed, so the split leaves an empty last part, which is
        // dropped. The carriage returns stay on the parts for the caller to check.
        QList<QByteArray> l = contenido.split('\n');
        EXPECT_TRUE(l.isEmpty() || l.last().isEmpty()) << "the file ends inside a line";
        if (!l.isEmpty()) l.removeLast();
        return l;
    }

    // Collects the messages shown, so a test can read their text and also prove that none
    // appeared.
    RecordingMessages mensajes;
};

} // namespace

TEST_F(ExportacionPesadasTest, TheSelectedWeighingsGoOutInTheSelectionsOrder) {
    pesadas(1, 6);
    dao::Recordset rs = visor();
    // rows 4, 1 and 3 of the viewer: weighings 3, 6 and 4
    QList<qint64> filas;
    // The walk collects bookmarks by row. Row 0 is the highest number, so filas[i] belongs to
    // weighing 6 - i.
    for (; !rs.Eof(); rs.MoveNext())
        filas << rs.Bookmark();
    // The walk ended past the last row, so the viewer is put back on a real one before the export
    // gets it.
    rs.MoveFirst();
    ExportacionPesadas e(rs, {filas[3], filas[0], filas[2]});
    // With a selection the total is known at once, without a tick.
    EXPECT_EQ(e.Total(), 3);
    EXPECT_EQ(e.TextoTotal(), "Se exportarán 3 pesadas");
    e.Haz();
    correr(e);
    ASSERT_EQ(e.Fase(), ExportacionPesadas::Terminada);
    EXPECT_EQ(e.Hechas(), 3);
    EXPECT_EQ(dir.read("export.txt"), lineas({3, 6, 4}));
    EXPECT_EQ(mensajes.count(), 0);
    rs.Close();
}

TEST_F(ExportacionPesadasTest, WithoutSelectionEveryWeighingGoesOutAndTheViewerDoesNotMove) {
    pesadas(1, 6);
    dao::Recordset rs = visor();
    // Two rows on from weighing 6 is weighing 4, a row that an export returning to either end
    // would not leave by chance.
    rs.Move(2);
    const qint64 marca = rs.Bookmark();
    {
        ExportacionPesadas e(rs, {});
        contar(e);
        EXPECT_EQ(e.TextoTotal(), "Se exportarán 6 pesadas");
        e.Haz();
        correr(e);
        EXPECT_EQ(e.Fase(), ExportacionPesadas::Terminada);
    }
    EXPECT_EQ(dir.read("export.txt"), lineas({6, 5, 4, 3, 2, 1}));
    // Compared after the export has been destroyed, so a move made during its cleanup would be
    // seen too.
    EXPECT_EQ(rs.Bookmark(), marca);
    EXPECT_EQ(rs.Value("NUMPES"), Variant(int32_t(4)));
    rs.Close();
}

TEST_F(ExportacionPesadasTest, TheWeighingsAreCountedInTicksAndAStartAskedMeanwhileWaitsForTheCount) {
    pesadas(1, 6);
    dao::Recordset rs = visor();
    ExportacionPesadas e(rs, {});
    int32_t contados = -1;
    QObject::connect(&e, &ExportacionPesadas::contado, [&](int32_t n) { contados = n; });
    // nothing read while the window opens
    EXPECT_FALSE(e.Contado());
    EXPECT_EQ(e.Total(), 0);
    // Asked before anything is counted. There is no second call further down, so the export has to
    // remember this one and begin by itself.
    e.Haz();
    int pasos = 0;
    for (; pasos < 100 && !e.Contado(); ++pasos) {
        // Two rows a tick: six rows need exactly three ticks, and the third must also notice that
        // there are no more.
        e.Paso(2);
        if (!e.Contado()) {
            EXPECT_FALSE(QFile::exists(General().NombreTexto)) << "opened before the count";
        }
    }
    EXPECT_EQ(pasos, 3);
    EXPECT_EQ(contados, 6);
    EXPECT_EQ(e.Total(), 6);
    EXPECT_EQ(e.TextoTotal(), "Se exportarán 6 pesadas");
    correr(e);
    ASSERT_EQ(e.Fase(), ExportacionPesadas::Terminada);
    EXPECT_EQ(dir.read("export.txt"), lineas({6, 5, 4, 3, 2, 1}));
    rs.Close();
}

TEST_F(ExportacionPesadasTest, ItWritesWithTheAutomaticExportOffAndAppendsInWindows1252) {
    pesadas(1, 6);
    // The flag governs the automatic export only; an export asked for by hand must write in spite
    // of it.
    General().FicheroTexto = false;
    dir.write("export.txt", "antes\r\n");
    dao::Recordset rs = visor();
    QList<qint64> filas;
    for (; !rs.Eof(); rs.MoveNext())
        filas << rs.Bookmark();
    ExportacionPesadas e(rs, {filas[4]}); // weighing 2, plate "1234ÑBC"
    e.Haz();
    correr(e);
    const QByteArray contenido = dir.read("export.txt");
    EXPECT_EQ(contenido, "antes\r\n" + lineaDe(2));
    // The literal is split because a hex escape takes as many hex digits as follow, and B and C
    // are hex digits. D1 is Ñ in Windows-1252.
    EXPECT_TRUE(contenido.contains("1234\xD1"
                                   "BC"))
        << contenido.toHex().constData();
    rs.Close();
}

TEST_F(ExportacionPesadasTest, AFileThatCannotBeOpenedIsToldAndNothingIsMade) {
    pesadas(1, 2);
    // An empty path and a path in a missing folder must both end in the same message.
    for (const QString& ruta : {QString(), dir.file("no/existe/export.txt")}) {
        SCOPED_TRACE(ruta.toStdString());
        mensajes.clear();
        General().NombreTexto = ruta;
        dao::Recordset rs = visor();
        ExportacionPesadas e(rs, {});
        e.Haz();
        correr(e);
        EXPECT_EQ(e.Fase(), ExportacionPesadas::Parada);
        ASSERT_EQ(mensajes.count(), 1);
        EXPECT_EQ(mensajes.last().texto, "'" + ruta + "' no es una ruta válida para un fichero de texto.");
        EXPECT_EQ(mensajes.last().botones, Variant(int32_t(16)));
        // The missing folders must not be created on the way to the failure.
        EXPECT_FALSE(QFileInfo::exists(dir.file("no")));
        // another file chosen, the same window writes there
        General().NombreTexto = dir.file("otro.txt");
        // A stopped export can be started again, and it takes the path now in General() instead of
        // keeping the one that failed.
        e.Haz();
        correr(e);
        EXPECT_EQ(e.Fase(), ExportacionPesadas::Terminada);
        EXPECT_EQ(dir.read("otro.txt"), lineas({2, 1}));
        // The export appends, so a file left from the first path would give the second one doubled
        // lines.
        QFile::remove(dir.file("otro.txt"));
        rs.Close();
    }
}

TEST_F(ExportacionPesadasTest, NoWeighingsAndNoSelectionMakeAnEmptyFileAndFinish) {
    dao::Recordset rs = visor();
    ExportacionPesadas e(rs, {});
    contar(e);
    // The total is 0 before the count as well, so this is what tells an empty viewer from one not
    // yet counted.
    EXPECT_TRUE(e.Contado());
    EXPECT_EQ(e.Total(), 0);
    e.Haz();
    correr(e);
    EXPECT_EQ(e.Fase(), ExportacionPesadas::Terminada);
    EXPECT_TRUE(dir.exists("export.txt"));
    EXPECT_EQ(dir.read("export.txt"), QByteArray());
    rs.Close();
}

TEST_F(ExportacionPesadasTest, AfterARefusedWriteItGoesOnFromTheFirstWeighingNotWritten) {
    pesadas(1, 6);
    // Both ways of finding the next weighing are covered: moving through the viewer and going
    // through the list of bookmarks.
    for (bool conSeleccion : {false, true}) {
        SCOPED_TRACE(conSeleccion);
        QFile::remove(General().NombreTexto);
        mensajes.clear();
        dao::Recordset rs = visor();
        QList<qint64> filas;
        if (conSeleccion)
            for (; !rs.Eof(); rs.MoveNext())
                filas << rs.Bookmark();
        bool negar = true;
        // Each line is one write, so refusing from the third leaves weighings 6 and 5 in the file
        // and 4 as the first one not written.
        ExportacionPesadas e(rs, filas, std::make_unique<EscritorQueFalla>(3, negar));
        e.Haz();
        correr(e);
        EXPECT_EQ(e.Fase(), ExportacionPesadas::Parada);
        EXPECT_EQ(e.Hechas(), 2);
        ASSERT_EQ(mensajes.count(), 1);
        EXPECT_EQ(mensajes.last().texto, "Error al escribir fichero de texto");
        EXPECT_EQ(dir.read("export.txt"), lineas({6, 5}));

        negar = false;
        // The second start goes on with weighing 4 and keeps the two already counted, so no line
        // is written twice.
        e.Haz();
        correr(e);
        EXPECT_EQ(e.Fase(), ExportacionPesadas::Terminada);
        EXPECT_EQ(e.Hechas(), 6);
        EXPECT_EQ(dir.read("export.txt"), lineas({6, 5, 4, 3, 2, 1}));
        rs.Close();
    }
}

// An export that fails before its first line: a file it made is taken away, one that was there
// keeps its bytes. Either a weighing that cannot be read (a list without the stored amounts
// of a valued weighing) or a refused write.
TEST_F(ExportacionPesadasTest, AnExportThatFailsLeavesNoEmptyFileAndAFileThereAsItWas) {
    pesadas(1, 2);
    // The viewer puts the highest number first, so weighing 2 is the first one read and the
    // failure comes before any line is written.
    db.Execute("UPDATE PESADA SET Precio = 2, Importe = 36002 WHERE NUMPES = 2");
    struct Caso {
        bool escrituraNegada;
        const char* antes; // nullptr: no file
    };
    for (const Caso& c :
         {Caso{false, nullptr}, Caso{false, "antes\r\n"}, Caso{true, nullptr}, Caso{true, "antes\r\n"}}) {
        SCOPED_TRACE(QString("write refused %1, file before %2")
                         .arg(c.escrituraNegada)
                         .arg(c.antes != nullptr)
                         .toStdString());
        // The cases share one path, so a file left by the case before is removed and then written
        // again only if this case wants one.
        QFile::remove(General().NombreTexto);
        if (c.antes) dir.write("export.txt", c.antes);
        mensajes.clear();
        // When false the writer behaves normally, and the failure has to come from reading the
        // weighing.
        bool negar = c.escrituraNegada;
        // without a write refused, the list lacks the amounts that weighing 2 needs
        dao::Recordset rs =
            c.escrituraNegada
                ? visor()
                : db.OpenRecordset("SELECT NUMPES, NUMBAS, MATRIC, REMOLQ, CODVEH, FCH_ENT, FCH_SAL, "
                                   "PES_ENT, PES_SAL, ES_TARA, PORCEN, NETOM, MERMA, Precio, CODCLI, "
                                   "CODPRV, CODPRD, CODTRP FROM PESADA ORDER BY NUMPES DESC",
                                   dao::dbOpenDynaset);
        ExportacionPesadas e(rs, {}, std::make_unique<EscritorQueFalla>(1, negar));
        e.Haz();
        correr(e);
        EXPECT_EQ(e.Fase(), ExportacionPesadas::Parada);
        EXPECT_EQ(e.Hechas(), 0);
        ASSERT_EQ(mensajes.count(), 1);
        // The same failure has two right outcomes: a file that was there keeps its bytes, and one
        // that the export made is gone.
        if (c.antes) EXPECT_EQ(dir.read("export.txt"), QByteArray(c.antes));
        else EXPECT_FALSE(QFile::exists(General().NombreTexto));
        rs.Close();
    }
}

TEST_F(ExportacionPesadasTest, CancellingALongExportLeavesWholeLinesEachWrittenOnce) {
    pesadas(1, 10000);
    dao::Recordset rs = visor();
    {
        ExportacionPesadas e(rs, {});
        contar(e, 1000);
        e.Haz();
        // Five ticks of at most 300 lines write no more than 1500 of the 10000, so the export is
        // still under way when it is cancelled.
        for (int i = 0; i < 5; ++i) {
            e.Paso(300);
            e.Haz(); // pressed again while writing: ignored
        }
        EXPECT_EQ(e.Fase(), ExportacionPesadas::Escribiendo);
        e.Cancelar();
        EXPECT_EQ(e.Fase(), ExportacionPesadas::Parada);
        // Read while the export object still exists, so Cancelar itself must have left the written
        // lines in the file, not the destructor.
        const QList<QByteArray> l = partes(dir.read("export.txt"));
        EXPECT_EQ(l.size(), e.Hechas());
        EXPECT_GT(e.Hechas(), 0);
        EXPECT_LT(e.Hechas(), 10000);
        QSet<QByteArray> vistas;
        for (const QByteArray& x : l) {
            EXPECT_TRUE(x.endsWith('\r'));
            // The first six characters are the weighing number with leading zeros. A line written
            // twice would make the set smaller than the list.
            vistas.insert(x.left(6));
        }
        EXPECT_EQ(vistas.size(), l.size());
        EXPECT_EQ(l.first().left(6), "010000");
    }
    rs.Close();
}
