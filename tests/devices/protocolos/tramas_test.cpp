// Weight texts read by one rule on every machine, and every frame reader fed cut frames and
// random bytes.
#include "banco.h"
#include "devices/drivers/ev22.h"
#include "devices/drivers/gravitong1.h"
#include "devices/drivers/protocolo.h"
#include "devices/drivers/sensosc1.h"
#include "devices/drivers/shsindi.h"
#include "devices/drivers/tramas.h"
#include "devices/drivers/wifolscm4.h"

#include <QLocale>
#include <clocale>
#include <optional>
#include <random>

namespace {

TEST(TextoPeso, NumericTextsAndTheirValuesFollowOneRule) {
    const struct {
        const char* texto;
        bool numerico, numericoConComa;
        double valor, valorConComa;
    } casos[] = {
        {"0012345", true, true, 12345, 12345},
        {"  -12.5 ", true, true, -12.5, -12.5},
        {"+0012,50", false, true, 12, 12.5},
        {"12.", true, true, 12, 12},
        {".5", true, true, 0.5, 0.5},
        {"1 234", false, false, 1234, 1234},
        {"1.234,5", false, false, 1.234, 1.234},
        {"12-", false, false, 12, 12},
        {"- 12", false, false, -12, -12},
        {"1E3", false, false, 1, 1},
        {"-------", false, false, 0, 0},
        {"\n1234", false, false, 0, 0},
        {"", false, false, 0, 0},
        {"   ", false, false, 0, 0},
        {"+", false, false, 0, 0},
    };
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // a decimal comma
    const char* lcAntes = std::setlocale(LC_NUMERIC, nullptr);
    const std::string lcGuardado = lcAntes ? lcAntes : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const auto& c : casos) {
        EXPECT_EQ(Tramas::EsNumerico(s(c.texto)), c.numerico) << c.texto;
        EXPECT_EQ(Tramas::EsNumerico(s(c.texto), true), c.numericoConComa) << c.texto;
        EXPECT_DOUBLE_EQ(Tramas::ValorNumerico(s(c.texto)), c.valor) << c.texto;
        EXPECT_DOUBLE_EQ(Tramas::ValorNumerico(s(c.texto), true), c.valorConComa) << c.texto;
    }
    std::setlocale(LC_NUMERIC, lcGuardado.c_str());
    QLocale::setDefault(antes);
}

// One valid frame per reader, and what the reader makes of a text.
struct Lector {
    const char* nombre;
    QString valida;
    std::function<std::optional<LecturaPeso>(const QString&)> leer;
};

template <typename F> std::optional<LecturaPeso> si(bool ok, const F& lectura) {
    return ok ? std::optional<LecturaPeso>(lectura) : std::nullopt;
}

QList<Lector> lectores() {
    static Protocolo perfil;
    perfil.TextoPerfil(s("PET[5]'LON8'TER[13]'PES1,6,ASC'EST7,0,S'"));
    const QString cuerpo = s("1 0 +0012345");
    const auto ev22 = [](const QString& rx) {
        LecturaPeso l;
        return si(ev22::Reconocer(rx, l) != ev22::Formato::Ninguno, l);
    };
    return {
        {"shs", bytes({0x06, 0x01, 0x07, 0x05, 0xCB, 0x20, 0x02, 0x02, 0x02, 0x30, 0x39, 0x03, 0x00}),
         [](const QString& rx) {
             LecturaPeso l;
             return si(shsIndi::LeerRespuesta(rx, 5, l), l);
         }},
        {"cm4", QChar(2) + cuerpo + QChar(3) + WifolsCM4::Comprobacion(cuerpo) + s("\n\r"),
         [](const QString& rx) {
             LecturaPeso l;
             return si(WifolsCM4::LeerRespuesta(rx, QChar(2), QChar(3), l) != WifolsCM4::Respuesta::Invalida, l);
         }},
        {"sc1", s("03: (0012,50\r"),
         [](const QString& rx) {
             LecturaPeso l;
             return si(SensoSC1::LeerRespuesta(rx, 3, l), l);
         }},
        {"ev22 A", s("$001234\r"), ev22},
        {"ev22 B", s("$000012340  000000000 kg0200\r"), ev22},
        {"ev22 C", s("000012340 kg 0200\r"), ev22},
        {"generic", s("001234S\r"),
         [](const QString& rx) {
             LecturaPeso l;
             return si(perfil.AnalisisTramaPeso(rx, l.Peso, l.Estable, l.Cero, l.Negativo), l);
         }},
        {"graviton", s("1520\r:>"),
         [](const QString& rx) {
             LecturaPeso l;
             return si(GravitonG1::LeerPeso(rx, l.Peso), l);
         }},
    };
}

// A reply of a fixed length or with a check is never taken cut short.
TEST(TramasLeidas, FramesWithALengthOrACheckAreNotTakenCutShort) {
    for (const Lector& l : lectores()) {
        ASSERT_TRUE(l.leer(l.valida)) << l.nombre;
        if (!QByteArray("shs cm4 generic").contains(l.nombre)) continue;
        for (qsizetype n = 0; n < l.valida.size(); ++n) EXPECT_FALSE(l.leer(l.valida.left(n))) << l.nombre << " " << n;
    }
}

// What a cut reply left on the line comes in front of the next whole one: the reading is then
// the whole frame's, or none (the Gravitón driver skips that reply, see its test).
TEST(TramasLeidas, LeftoversInFrontNeverChangeTheWeight) {
    for (const Lector& l : lectores()) {
        if (QByteArray("graviton").contains(l.nombre)) continue;
        const std::optional<LecturaPeso> buena = l.leer(l.valida);
        ASSERT_TRUE(buena) << l.nombre;
        for (qsizetype n = 1; n < l.valida.size(); ++n) {
            const QString resto = l.valida.left(n);
            if (resto.contains(QChar(13))) continue; // a CR would have ended that reply
            const std::optional<LecturaPeso> lectura = l.leer(resto + l.valida);
            if (lectura) {
                EXPECT_EQ(lectura->Peso, buena->Peso) << l.nombre << " " << n;
            }
        }
    }
}

// Under the sanitizers: random bytes, alone and around a valid frame, are read without
// touching anything outside the text.
TEST(TramasLeidas, RandomBytesAreSafeToRead) {
    std::mt19937 azar(19);
    std::uniform_int_distribution<int> largo(0, 60), byte(0, 255);
    const auto aleatorio = [&] {
        QString t;
        for (int n = largo(azar); n > 0; --n) t += Tramas::Caracter(byte(azar));
        return t;
    };
    for (const Lector& l : lectores()) {
        for (int i = 0; i < 3000; ++i) {
            l.leer(aleatorio());
            l.leer(aleatorio() + l.valida + aleatorio());
        }
    }
    SUCCEED();
}

} // namespace
