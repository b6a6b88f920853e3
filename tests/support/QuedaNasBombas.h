#pragma once
// A read that fails under its pump: for its lifetime, the business connection (cnLocal) is closed and
// opened again at every pump the program runs, so the first pump inside a read drops the result being
// read (the same connection object stays).
//
//   QuedaNasBombas queda;
//   ... the search ...
//   ASSERT_GT(queda.vezes(), 0);
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/forms/LacosDeEventos.h"

#include <gtest/gtest.h>

class QuedaNasBombas {
public:
    QuedaNasBombas()
    {
        lacos::aoEntrar([this](const lacos::Laco& l) {
            if (l.tipo != lacos::Tipo::Bomba)
                return;
            ++m_vezes;
            cnLocal->close();
            EXPECT_TRUE(cnLocal->open());
        });
    }
    ~QuedaNasBombas() { lacos::aoEntrar({}); }
    QuedaNasBombas(const QuedaNasBombas&) = delete;
    QuedaNasBombas& operator=(const QuedaNasBombas&) = delete;

    // Pumps that dropped the connection so far.
    int vezes() const { return m_vezes; }

private:
    int m_vezes = 0;
};
