#pragma once
// What the program keeps in memory of what it read from its databases, outside the windows that show
// it: a cache (company names, product codes, payment conditions, service types), a value read once per
// run (the installation's configuration and e-mail lists, the database version, the month's ERP check)
// and the login. Each such variable is registered where it is defined, right after its definition,
// with the value it holds before anything was read:
//
//     QVector<CacheProduto> arrProdutos;
//     LIDO_DO_BANCO(arrProdutos);
//
// When the program leaves its databases for others ("Bancos de Dados" pointed elsewhere,
// `DeixaBancosDaSessao` in shell/modConexao.h), every registered variable is put back to that value
// (DescartaLidosDoBanco), so that nothing read from the former databases answers on the new ones: the
// next use reads again.
//
// The source rule of tests/core/app/test_LidosDoBanco.cpp finds in the sources every variable of static
// storage that takes what a read gave (a value a read returned or handed back, a write of a function
// that sends a statement itself, a flag that keeps a read from being made again) and fails on one that
// is not registered. A variable's type needs `==` (a structure: `bool operator==(const T&) const =
// default;`).
#include <QList>
#include <QString>

#include <functional>

namespace lidos {

struct Registro {
    QString nome;
    std::function<void()> descarta;   // puts the variable back to its value before any read
    std::function<bool()> descartado; // whether it holds that value
};

void registra(Registro registro);

template <class T>
bool registraVariavel(const char* nome, T& variavel)
{
    const T inicial = variavel;
    registra({QString::fromLatin1(nome), [&variavel, inicial] { variavel = inicial; },
              [&variavel, inicial] { return variavel == inicial; }});
    return true;
}

} // namespace lidos

// Every registered variable, in the order of registration.
QList<lidos::Registro> LidosDoBanco();
// Puts every registered variable back to its value before any read.
void DescartaLidosDoBanco();

// Registers a variable (namespace scope, or a function's static right after its declaration).
#define LIDO_DO_BANCO(variavel)                                                                        \
    [[maybe_unused]] static const bool registroLido_##variavel = ::lidos::registraVariavel(#variavel, variavel)
