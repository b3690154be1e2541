// The language file reader: the input is a language file, read through a real file over the
// built-in texts. Properties:
// - the catalogue holds, for every group and number, the text of the last line of the file
//   that names it (a text line "NNNN:text'" after a group line "[name]" of a known group), and
//   the built-in text where no line names it;
// - a report's formulas quote their texts so that unquoting gives the text back.
#include "startup/catalogotextos.h"
#include "compat/trebuc/codec1252.h"
#include "support/fuzzsupport.h"

#include <QMap>
#include <QSet>
#include <QStringList>

namespace {

const CatalogoTextos& builtIn() {
    static const CatalogoTextos base = [] {
        CatalogoTextos c;
        c.CargarTextosBase();
        return c;
    }();
    return base;
}

// The lines of the file that set a text: group index -> number -> text. Written from the file
// format alone, apart from the reader.
QMap<int32_t, QMap<int32_t, QString>> expectedTexts(const QString& file, const CatalogoTextos& names) {
    QMap<int32_t, QMap<int32_t, QString>> out;
    int32_t group = 0;
    qsizetype from = 0;
    while (from < file.size()) {
        qsizetype end = file.indexOf(QStringLiteral("\r\n"), from);
        if (end < 0) end = file.size();
        const QString line = file.mid(from, end - from);
        from = end + 2;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = names.IndiceGrupo(line.mid(1, line.size() - 2));
            continue;
        }
        if (group < 0 || line.size() < 6 || line.at(4) != u':' || !line.endsWith(u'\'')) continue;
        bool digits = true;
        for (int i = 0; i < 4; ++i)
            digits = digits && line.at(i) >= u'0' && line.at(i) <= u'9';
        if (!digits) continue;
        const QString text = line.mid(5, line.size() - 6);
        if (!text.isEmpty()) out[group][line.left(4).toInt()] = text;
    }
    return out;
}

QString unquote(const QString& formula) {
    FUZZ_CHECK_MSG(formula.size() >= 2 && formula.startsWith(u'"') && formula.endsWith(u'"'),
                   fuzz::show(formula));
    const QString inner = formula.mid(1, formula.size() - 2);
    // Every quote inside comes doubled.
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner.at(i) != u'"') continue;
        FUZZ_CHECK_MSG(i + 1 < inner.size() && inner.at(i + 1) == u'"', fuzz::show(formula));
        ++i;
    }
    QString text = inner;
    return text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray raw = fuzz::bytes(data, size);
    fuzz::clearFolder();
    const QString path = fuzz::writeFile(QStringLiteral("Idioma.lgj"), raw);

    CatalogoTextos catalogue = builtIn();
    catalogue.CargarFicheroIdioma(path);

    const auto expected = expectedTexts(trebuc::Cp1252::decode(raw), catalogue);
    QSet<int32_t> groups;
    for (auto g = expected.cbegin(); g != expected.cend(); ++g) {
        groups.insert(g.key());
        for (auto t = g->cbegin(); t != g->cend(); ++t) {
            const QString got = catalogue.ObtenerTexto(t.key(), g.key());
            FUZZ_CHECK_MSG(got == *t, QStringLiteral("group %1 number %2: %3, the file says %4")
                                          .arg(g.key())
                                          .arg(t.key())
                                          .arg(fuzz::show(got), fuzz::show(*t)));
            FUZZ_CHECK(catalogue.Ranuras(g.key()) > t.key());
        }
    }
    // Texts the file leaves alone keep their built-in value.
    for (int32_t g = 0; g <= CatalogoTextos::kGrupos; ++g) {
        for (int32_t n = 0; n < builtIn().Ranuras(g) && n < 200; ++n) {
            if (expected.value(g).contains(n)) continue;
            FUZZ_CHECK(catalogue.ObtenerTexto(n, g) == builtIn().ObtenerTexto(n, g));
        }
    }
    // Report formulas of every group the file touched.
    for (const int32_t g : groups) {
        const QString name = catalogue.NombreGrupo(g);
        if (name.isEmpty()) continue;
        const QList<FormulaInforme> formulas = catalogue.AplicarFormulasInforme(name, 3);
        for (const FormulaInforme& f : formulas) {
            FUZZ_CHECK(unquote(f.valor) == f.texto);
            FUZZ_CHECK(f.texto == catalogue.ObtenerTexto(f.ranura - 3, g));
        }
    }
    return 0;
}
