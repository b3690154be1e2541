#pragma once
// Platforms of the operation core in tests: each a set of values the test writes (weight,
// flags, error, print result) and a record of what the core asked of it.
#include "operation/puertosoperativa.h"

#include <array>
#include <memory>

class PlataformaPrueba : public PlataformaOperativa {
public:
    float Peso() const override { return peso; }
    bool Esta() const override { return esta; }
    bool PesoVigente() const override { return vigente; }
    int16_t cdEr() const override { return error; }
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
};

class PlataformasPrueba : public PlataformasOperativa {
public:
    PlataformaOperativa* ObjetoPlataforma(int16_t p) override {
        return p >= 0 && p < 8 ? m_p[p].get() : nullptr;
    }
    // Platform p gets a panel.
    PlataformaPrueba& poner(int16_t p) {
        if (!m_p[p]) m_p[p] = std::make_unique<PlataformaPrueba>();
        return *m_p[p];
    }
    void quitar(int16_t p) { m_p[p].reset(); }
    // A platform without a panel gets an object of its own for the reprint, dropped after it.
    bool TomarReimpresion(int16_t p) override {
        tomadas.push_back(p);
        if (p < 0 || p >= 8) return false;
        if (!m_p[p]) {
            m_p[p] = std::make_unique<PlataformaPrueba>();
            m_prestadas[p] = true;
        }
        return true;
    }
    void SoltarReimpresion(int16_t p) override {
        soltadas.push_back(p);
        if (p >= 0 && p < 8 && m_prestadas[p]) {
            m_p[p].reset();
            m_prestadas[p] = false;
        }
    }
    bool existe(int16_t p) const { return m_p[p] != nullptr; }
    std::vector<int16_t> tomadas;  // platforms asked for a reprint
    std::vector<int16_t> soltadas; // platforms given back after a reprint
    PlataformaPrueba& operator[](int16_t p) { return *m_p[p]; }

private:
    std::array<std::unique_ptr<PlataformaPrueba>, 8> m_p;
    std::array<bool, 8> m_prestadas{};
};
