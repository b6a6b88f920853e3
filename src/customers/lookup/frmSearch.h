#pragma once
// "Busca de Empresas": a small modal dialog that finds companies by a piece of their group, trade or
// corporate name and hands the chosen company's id back to its opener. The opener calls
// RecebeStrBusca (which loads the dialog), shows it modal, reads lngIndiceEmpresa (0: nothing chosen)
// and unloads it; EscolheEmpresa does all of that for a company box.
#include "core/forms/Form.h"

#include <QString>
#include <QVector>

class ListaGrid;
class QLabel;
class QToolButton;

// The search statement for a LIKE pattern (already with its "%"), which reaches it through SqlQuote.
QString MontaBuscaFirmas(const QString& padrao);

class frmSearch : public Form {
    Q_OBJECT
    Q_PROPERTY(long lngIndiceEmpresa MEMBER lngIndiceEmpresa)
public:
    struct LinhaBuscaEmpresa {
        long Id = 0;
        QString RazaoSocial;
        QString NomeFantasia;
        QString CidadeUF;
        QString NomeGrupo;
    };

    frmSearch();

    // Stores the search pattern: every "*" becomes "%", or "%" is appended when there is none.
    Q_INVOKABLE void RecebeStrBusca(const QString& strBusca);

    // The chosen company; 0 when nothing was chosen.
    long lngIndiceEmpresa = 0;

    QString padrao() const { return m_padrao; }
    const QVector<LinhaBuscaEmpresa>& linhas() const { return m_linhas; }
    ListaGrid* grid() const { return GridEX1; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_QueryUnload() override;
    bool Form_Unload() override;

private:
    void ConfiguraGridEXPontosMed();
    void BuscaFirmas();
    void escolhe(int registro, bool fecha);

    QLabel* lblTitulo;
    QToolButton* imgExcel;
    ListaGrid* GridEX1;
    QString m_padrao;
    QVector<LinhaBuscaEmpresa> m_linhas;
    bool m_escolheu = false;
};

// What a company box's "Busca" button does: a number typed in the box is taken as the company id;
// any other text is searched in the dialog. Returns the company id, 0 when none was chosen.
long EscolheEmpresa(const QString& textoCaixa);
