/*
 * Drives the import form through its buttons and checks the step, the visible labels and the
 * enabled buttons after the presses. The step is 0 at the start, 1 while the form asks for
 * confirmation and 3 once an import has ended, so Proceder is pressed once to ask and once more to
 * run. Each test writes an older file first. Outcomes are also checked outside the form, in the
 * current database, the recorded messages or the folder's files.
 */
#include "data/forms/utilidbx.h"
#include "importacionprueba.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

class UtiliDBxTest : public ImportacionPrueba {
protected:
    void TearDown() override {
        // The picker is set on the class, not on one form, so it would outlive the test. The one
        // installed below captures local variables by reference and must not remain after they are
        // gone.
        UtiliDBx::setSelectorFichero({});
        ImportacionPrueba::TearDown();
    }
    // An older database with one customer and one weighing (and a bad weighing when asked).
    void baseAntigua(const QString& ruta, bool conFallo = false) {
        // The builder closes the file when this method returns, before any form looks at it.
        BaseAntiguaPrueba b(ruta);
        todasLasTablas(b);
        b.fila("CLIENTE", {{"CODCLI", 9}, {"NOMCLI", "VIEJO"}});
        b.fila("PESADA", {{"NUMPES", 1}});
        // The plate has 20 characters, more than the current column takes, so this row fails while
        // the first weighing is still copied.
        if (conFallo) b.fila("PESADA", {{"NUMPES", 2}, {"MATRIC", "A PLATE FAR TOO LONG"}});
    }
    QStringList ficheros() const { return QDir(dir.path()).entryList(QDir::Files); }
};

TEST_F(UtiliDBxTest, ConfirmsThenImportsAndShowsWhereTheBackupIs) {
    baseAntigua(antigua());
    UtiliDBx f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Importación de datos del antiguo Zorb");
    EXPECT_EQ(f.PasoActual(), 0);
    EXPECT_EQ(f.lbZorb->text(), antigua());
    EXPECT_FALSE(f.frAviso->isVisible());
    EXPECT_FALSE(f.frOK->isVisible());
    EXPECT_TRUE(f.Proceder->isEnabled());

    f.Proceder->click();
    EXPECT_EQ(f.PasoActual(), 1);
    EXPECT_TRUE(f.frAviso->isVisible());
    EXPECT_EQ(f.Label2->text(), "Se procederá a importar datos del fichero Zorb:");
    EXPECT_TRUE(f.lbConf->isVisible());
    EXPECT_EQ(f.lbConf->text(), "CONFIRME");
    EXPECT_FALSE(f.lbProc->isVisible());
    EXPECT_TRUE(f.Cambio->isVisible());
    EXPECT_TRUE(f.Proceder->isEnabled());
    // The first press only asks; no customer may have been copied yet.
    EXPECT_EQ(filas("CLIENTE"), 0);

    f.Proceder->click();
    EXPECT_EQ(f.PasoActual(), 3);
    EXPECT_FALSE(f.frAviso->isVisible());
    EXPECT_TRUE(f.frOK->isVisible());
    EXPECT_TRUE(f.Label4->isVisible());
    EXPECT_EQ(f.Label4->text(), "Se han importado los datos de la vieja base a la actual");
    EXPECT_EQ(f.lbCopia->text(), dir.file("MvxBak01.mdb"));
    EXPECT_FALSE(f.Proceder->isEnabled());
    EXPECT_EQ(mensajes.count(), 0);
    EXPECT_EQ(valor("CLIENTE", "NOMCLI", "CODCLI", 9).toString(), "VIEJO");

    // a further press does nothing
    f.Proceder->click();
    EXPECT_EQ(f.PasoActual(), 3);
    // Another run would have needed a second backup, so the missing file shows that nothing was
    // started.
    EXPECT_FALSE(QFile::exists(dir.file("MvxBak02.mdb")));
}

TEST_F(UtiliDBxTest, WithoutAnOlderFileTheOperatorPicksOne) {
    TempFolder otra;
    // The file lies outside the program folder, so the form cannot find it by itself.
    baseAntigua(otra.file("zorb.mdb"));
    QStringList pedidos;
    QString respuesta; // null: the dialog is cancelled
    // The answer is captured by reference, so changing respuesta between clicks changes what the
    // next dialog returns.
    UtiliDBx::setSelectorFichero([&](QWidget*, const QString& inicial, const QString& titulo, const QString& filtro) {
        pedidos << inicial << titulo << filtro;
        return respuesta;
    });
    UtiliDBx f;
    f.show();
    EXPECT_EQ(f.lbZorb->text(), "");
    f.Proceder->click();
    EXPECT_EQ(f.PasoActual(), 1);
    // The form reaches the confirming step even without a file, but cannot go on until one is
    // chosen.
    EXPECT_FALSE(f.Proceder->isEnabled());

    f.Cambio->click();
    EXPECT_EQ(pedidos, (QStringList{"", "Antigua base de datos Zorb", "Ficheros de base de datos|*.mdb"}));
    EXPECT_EQ(f.RutaAntigua(), "");
    EXPECT_FALSE(f.Proceder->isEnabled());

    respuesta = otra.file("zorb.mdb");
    f.Cambio->click();
    EXPECT_EQ(f.RutaAntigua(), otra.file("zorb.mdb"));
    EXPECT_EQ(f.lbZorb->text(), otra.file("zorb.mdb"));
    EXPECT_TRUE(f.Proceder->isEnabled());

    // cancelling again keeps the chosen file
    respuesta = QString();
    f.Cambio->click();
    EXPECT_EQ(f.RutaAntigua(), otra.file("zorb.mdb"));

    f.Proceder->click();
    EXPECT_EQ(f.PasoActual(), 3);
    EXPECT_EQ(valor("CLIENTE", "NOMCLI", "CODCLI", 9).toString(), "VIEJO");
}

TEST_F(UtiliDBxTest, AFailedImportIsNeverShownAsASuccess) {
    baseAntigua(antigua(), true);
    UtiliDBx f;
    f.show();
    f.Proceder->click();
    f.Proceder->click();
    // Step 3 and frOK only say that the import ended. Success and failure are told apart by Label4
    // and Label5, so both are checked.
    EXPECT_EQ(f.PasoActual(), 3);
    EXPECT_EQ(f.Resultado().fin, FinImportacion::ConFallos);
    EXPECT_EQ(mensajes.count(), 1);
    EXPECT_TRUE(f.frOK->isVisible());
    EXPECT_FALSE(f.Label4->isVisible());
    EXPECT_TRUE(f.Label5->isVisible());
    EXPECT_EQ(f.lbCopia->text(), dir.file("MvxBak01.mdb"));
    EXPECT_FALSE(f.Proceder->isEnabled());
}

TEST_F(UtiliDBxTest, AnImportThatCouldNotStartLeavesTheFormConfirming) {
    baseAntigua(antigua());
    UtiliDBx f;
    f.show();
    f.Proceder->click();
    // The file disappears after the form has taken its path and before the import opens it.
    QFile::remove(antigua());
    const QStringList antes = ficheros();
    f.Proceder->click();
    EXPECT_EQ(mensajes.count(), 1);
    EXPECT_EQ(f.PasoActual(), 1);
    EXPECT_TRUE(f.lbConf->isVisible());
    EXPECT_FALSE(f.frOK->isVisible());
    EXPECT_FALSE(f.Proceder->isEnabled());
    // The same list of files means that no backup was left behind by the attempt.
    EXPECT_EQ(ficheros(), antes);
}

TEST_F(UtiliDBxTest, CancellingWhileConfirmingChangesNothing) {
    baseAntigua(antigua());
    clienteActual(1, "ANTES");
    const QStringList antes = ficheros();
    // The whole file is compared byte by byte, so any write to the database would show, even one
    // that leaves the customer as it was.
    const QByteArray contenido = bytes(base());
    UtiliDBx f;
    f.show();
    f.Proceder->click();
    f.Cancelo->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ficheros(), antes);
    EXPECT_EQ(bytes(base()), contenido);
    EXPECT_EQ(mensajes.count(), 0);
}

} // namespace
