#pragma once
// A lookup's "could ask" answer in a test that expects the read to be made (or, with `false`, to fail):
// passed where a lookup takes `bool* consultou`, the test fails at the call's line when the answer is
// not the one expected. A temporary: it checks at the end of the statement that called the lookup.
#include <gtest/gtest.h>

#include <source_location>

class ConsultaFeita {
public:
    explicit ConsultaFeita(bool esperada = true, std::source_location onde = std::source_location::current())
        : m_esperada(esperada), m_onde(onde)
    {
    }
    ConsultaFeita(const ConsultaFeita&) = delete;
    ConsultaFeita& operator=(const ConsultaFeita&) = delete;
    ~ConsultaFeita()
    {
        EXPECT_EQ(m_leu, m_esperada) << "the read " << (m_esperada ? "could not be made" : "was made") << " at " << m_onde.file_name()
                                     << ':' << m_onde.line();
    }
    operator bool*() { return &m_leu; }

private:
    bool m_leu = true;
    bool m_esperada;
    std::source_location m_onde;
};
