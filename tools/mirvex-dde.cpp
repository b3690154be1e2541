// Command-line DDE client: mirvex-dde --folder DIR "COMMAND"
// Sends the command to the "Operativa" topic of the copy running on DIR, prints the answer
// (OK or REFUSED) and exits 0 only on OK.
#include "compat/dde/canaldde.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString folder = QDir::currentPath();
    QString topic = QStringLiteral("Operativa");
    QString command;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--folder" && i + 1 < args.size()) folder = args[++i];
        else if (args[i] == "--topic" && i + 1 < args.size()) topic = args[++i];
        else if (command.isEmpty()) command = args[i];
        else {
            std::fprintf(stderr, "usage: mirvex-dde [--folder DIR] [--topic TOPIC] COMMAND\n");
            return 2;
        }
    }
    if (command.isEmpty()) {
        std::fprintf(stderr, "usage: mirvex-dde [--folder DIR] [--topic TOPIC] COMMAND\n");
        return 2;
    }
    dde::ClienteDde client;
    int rc = 1;
    QObject::connect(&client, &dde::ClienteDde::terminado, &app, [&](bool ok) {
        std::printf("%s\n", ok ? "OK" : "REFUSED");
        rc = ok ? 0 : 1;
        app.quit();
    });
    client.ejecutar(folder, topic, command);
    app.exec();
    return rc;
}
