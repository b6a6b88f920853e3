#pragma once
// "Acessos ao sistema Zentrova": how often each portal user reached the portal on each of the last 30
// days (the users' HITS text), one row per user with the day counts and the total, and a last row
// "TOTAL" with the counts of all users per day. Reads the portal only.
#include "core/forms/Form.h"

#include <QDate>
#include <QVector>

#include <array>

class QuadroLista;

// The day counts of a HITS text: elements separated by tabs, element k (1 to 30) the count of the day
// 31 - k days before today, element 0 and those after the 30th unused. Index d of `dias` receives
// element d + 1. False (with the reason in `erro`) when an element is missing or not a whole number.
bool LeHitsUsuario(const QString& hits, std::array<int, 30>& dias, QString* erro = nullptr);

class frmHits : public Form {
    Q_OBJECT
public:
    struct Registro {
        long idUsuario = 0;
        QString nome;
        std::array<int, 30> dias{}; // index d: the day 30 - d days before the load
    };

    frmHits();

    // Reads the users with accesses in the last 30 days and shows them with the "TOTAL" row. A load
    // that fails is logged and told, and the window keeps what it showed.
    Q_INVOKABLE void CarregaHits();

    const QVector<Registro>& registros() const { return m_registros; }
    QDate inicio() const { return m_inicio; }
    QuadroLista* quadro() const { return m_quadro; }

private:
    void montaColunas();

    QuadroLista* m_quadro;
    QVector<Registro> m_registros;
    QDate m_inicio;
};
