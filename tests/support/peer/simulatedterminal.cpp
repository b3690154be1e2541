/*
 * Chooses the simulated terminal for a model name and splits console lines into the verb and
 * arguments that the terminals' command() methods work on.
 */
#include "peer/simulatedterminal.h"

#include "peer/simulatedposte.h"
#include "peer/simulatedtrf1.h"
#include "peer/simulatedbi7000.h"
#include "peer/simulatedvn1.h"

#include <QRegularExpression>

std::unique_ptr<SimulatedTerminal> SimulatedTerminal::forModel(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("mbp1")) return std::make_unique<SimulatedPoste>(false);
    if (n == QLatin1String("dsf1")) return std::make_unique<SimulatedPoste>(true);
    if (n == QLatin1String("trf1")) return std::make_unique<SimulatedTRF1>();
    if (n == QLatin1String("vn1")) return std::make_unique<SimulatedVN1>();
    if (n == QLatin1String("bi7000")) return std::make_unique<SimulatedBI7000>();
    return nullptr;
}

// One text for the different models, so a terminal may refuse some of it: the TRF1 takes no
// weight.
QString SimulatedTerminal::help() {
    return QStringLiteral("card 0042 | card | keys 12 | key 1 | key 2 | skip | esc | weight 980 [unstable] | "
                          "paper out | paper ok | answers bad | answers ok | power off | power on");
}

// " Weight 980  unstable" gives verb "weight" and arguments "980" and "unstable". Only the verb is
// lowered; arguments keep their case. A blank line gives an empty verb.
SimulatedTerminal::Parsed SimulatedTerminal::parse(const QString& line) {
    QStringList words = line.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    Parsed p;
    if (!words.isEmpty()) p.verb = words.takeFirst().toLower();
    p.args = words;
    return p;
}
