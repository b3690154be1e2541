/*
 * Exercises an outbox for export lines: Encolar stores them as rows of ExportacionPendiente, and
 * Entregar appends them to their text file and deletes the rows it has dealt with. The tests run
 * the same path, queue then deliver, and compare the bytes of the file with the rows left in the
 * table. Entregar returns true when there is nothing to send and false when a write fails or a
 * transaction is open; called with true, it fails without a message.
 */
#include "compat/trebuc/utilidades.h"
#include "support/operacionprueba.h"

#include <QDir>
#include <QFile>

using trebuc::Variant;

namespace {

class BandejaExportacionTest : public OperacionPrueba {
protected:
    BandejaExportacion& bandeja() { return n().Bandeja; }
    QByteArray leer(const QString& ruta) {
        QByteArray b;
        Utilidades::LeeBytes(ruta, b);
        return b;
    }
    void escribir(const QString& ruta, const QByteArray& b) {
        ASSERT_TRUE(Utilidades::EscribeBytes(ruta, b));
    }
    int64_t filas() { return cuenta("SELECT COUNT(*) FROM ExportacionPendiente"); }
    // A row left by a delivery stopped after its length was stored.
    void interrumpida(const QString& fichero, const QString& linea, double desplazamiento) {
        // The row is queued normally and its offset overwritten afterwards. The UPDATE finds it by
        // LINEA alone, so the text must not be waiting twice.
        bandeja().Encolar(fichero, linea);
        db.Execute("UPDATE ExportacionPendiente SET DESPLAZAMIENTO = ? WHERE LINEA = ?",
                   {Variant(desplazamiento), Variant(linea)});
    }
};

TEST_F(BandejaExportacionTest, LinesGoOutInOrderInWindows1252AndLeaveTheOutbox) {
    const QString f = dir.file("export.txt");
    escribir(f, "antes\r\n");
    bandeja().Encolar(f, "uno");
    bandeja().Encolar(f, QString::fromUtf8("dos ÑÜ€"));
    EXPECT_EQ(bandeja().Pendientes(), 2);
    EXPECT_TRUE(bandeja().Entregar(false));
    // The three non-ASCII letters take one byte apiece, D1, DC and 80; UTF-8 would need two or
    // three.
    EXPECT_EQ(leer(f), QByteArray("antes\r\nuno\r\ndos \xD1\xDC\x80\r\n"));
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(mensajes.count(), 0);
    // nothing left: a second delivery writes nothing
    EXPECT_TRUE(bandeja().Entregar(false));
    EXPECT_EQ(leer(f).count("\r\n"), 3);
}

TEST_F(BandejaExportacionTest, ALineThatCannotBeWrittenWaitsAndGoesFirstLater) {
    const QString f = dir.file("sub/export.txt"); // its folder is not there yet
    bandeja().Encolar(f, "uno");
    bandeja().Encolar(f, "dos");
    // The missing folder makes the append fail. Both rows stay, and the user gets one message, not
    // one per line.
    EXPECT_FALSE(bandeja().Entregar(false));
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(33));
    EXPECT_EQ(mensajes.last().botones.toLong(), 16);
    EXPECT_EQ(filas(), 2);
    // an outside request is told nothing
    EXPECT_FALSE(bandeja().Entregar(true));
    EXPECT_EQ(mensajes.count(), 1);
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    bandeja().Encolar(f, "tres");
    EXPECT_TRUE(bandeja().Entregar(false));
    EXPECT_EQ(leer(f), QByteArray("uno\r\ndos\r\ntres\r\n"));
    EXPECT_EQ(filas(), 0);
}

TEST_F(BandejaExportacionTest, ALineCaughtBetweenAppendAndDeleteIsNotWrittenTwice) {
    const QString f = dir.file("export.txt");
    // Offset 3 is the length of "a\r\n", the file before the append. Delivery counts as done only
    // if "uno\r\n" stands at byte 3: in the last case "zzz" is there, so the later "uno" does not
    // count and a second one is added.
    struct Caso {
        QByteArray fichero;
        double desplazamiento;
        QByteArray despues;
    } casos[] = {
        {"a\r\nuno\r\n", 3, "a\r\nuno\r\n"},                      // it went out: only deleted
        {"a\r\n", 3, "a\r\nuno\r\n"},                             // it did not: appended
        {"a\r\nuno", 3, "a\r\nunouno\r\n"},                       // not whole (no CR LF): appended
        {"a\r\nzzz\r\nuno\r\n", 3, "a\r\nzzz\r\nuno\r\nuno\r\n"}, // another line at that place
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero.toStdString());
        escribir(f, c.fichero);
        interrumpida(f, "uno", c.desplazamiento);
        EXPECT_TRUE(bandeja().Entregar(false));
        EXPECT_EQ(leer(f), c.despues);
        EXPECT_EQ(filas(), 0);
    }
}

TEST_F(BandejaExportacionTest, NothingGoesOutWhileATransactionIsOpenNorFromAnotherStation) {
    const QString f = dir.file("export.txt");
    bandeja().Encolar(f, "uno");
    // Encolar takes no station, so the foreign row goes in by SQL.
    db.Execute("INSERT INTO ExportacionPendiente (ESTACION, FICHERO, LINEA) VALUES (?, ?, ?)",
               {Variant("otra|/x"), Variant(f), Variant("ajena")});
    ws().BeginTrans();
    // The refused call leaves the line queued, and the commit does not send it either: the file
    // appears only after the next Entregar.
    EXPECT_FALSE(bandeja().Entregar(false));
    ws().CommitTrans();
    EXPECT_FALSE(QFile::exists(f));
    EXPECT_TRUE(bandeja().Entregar(false));
    EXPECT_EQ(leer(f), QByteArray("uno\r\n"));
    EXPECT_EQ(filas(), 1); // the other station's line is its own to send
}

} // namespace
