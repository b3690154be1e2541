#pragma once
// Platforms of the operation core in tests: each a set of values the test writes (weight,
// flags, error, print result) and a record of what the core asked of it.
#include "operation/puertosoperativa.h"

#include <array>
#include <memory>
#include <vector>

class PlataformaPrueba : public PlataformaOperativa {
public:
    float Peso() const override { return peso; }
    bool Esta() const override { return esta; }
    bool PesoVigente() const override { return vigente; }
    int16_t cdEr() const override { return error; }
    int16_t errCnt() const override { return errores; }
    int16_t ResultImp() const override { return resultImp; }
    bool TicketEntrada(const trebuc::VariantList& X, int16_t tob) override {
        tickets.push_back({1, tob, X});
        return true;
    }
    bool TicketSalida(const trebuc::VariantList& X, int16_t tob) override {
        tickets.push_back({2, tob, X});
        return true;
    }
    void Activa(bool X) override {
        activa = X;
        activaciones.push_back(X);
    }
    void Tic() override { ++tics; }
    void MermaActiva(int16_t paso) override { pasosMerma.push_back(paso); }
    void Mermar(int16_t X) override { mermas.push_back(X); }

    // A stable, current, error-free weight.
    void pesar(float w) {
        peso = w;
        esta = true;
        vigente = true;
        error = 0;
    }

    float peso = 0;
    bool esta = false;
    bool vigente = true;
    int16_t error = 0;
    int16_t errores = 0;
    int16_t resultImp = 0;

    struct Ticket {
        int tipo; // 1 entry, 2 exit
        int16_t tob;
        trebuc::VariantList campos;
    };
    std::vector<Ticket> tickets;
    bool activa = false;
    std::vector<bool> activaciones;
    int tics = 0;
    std::vector<int16_t> pasosMerma; // deduction units asked, in order
    std::vector<int16_t> mermas;     // deductions sent
};

class PlataformasPrueba : public PlataformasOperativa {
public:
    PlataformaOperativa* ObjetoPlataforma(int16_t p) override {
        return p >= 0 && p < 8 ? m_p[p].get() : nullptr;
    }
    // The core makes platform p's object (one the test put in already stays).
    PlataformaOperativa* CrearPlataforma(int16_t p, AmoPlataforma&) override {
        creadas.push_back(p);
        return &poner(p);
    }
    void QuitarPlataforma(int16_t p) override {
        soltadas.push_back(p);
        m_p[p].reset();
    }
    std::vector<int16_t> creadas;
    // Platform p gets an object.
    PlataformaPrueba& poner(int16_t p) {
        if (!m_p[p]) m_p[p] = std::make_unique<PlataformaPrueba>();
        return *m_p[p];
    }
    void quitar(int16_t p) { m_p[p].reset(); }
    std::vector<int16_t> soltadas; // objects the core dropped
    bool existe(int16_t p) const { return m_p[p] != nullptr; }
    PlataformaPrueba& operator[](int16_t p) { return *m_p[p]; }

private:
    std::array<std::unique_ptr<PlataformaPrueba>, 8> m_p;
};
