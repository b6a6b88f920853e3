#pragma once
// "Seleção de arquivo": the documents of one offer in the offers folder (files whose names begin
// with the offer number without points), collected by BuscaArquivos; a double-click chooses one.
#include "core/forms/Form.h"

#include <QString>
#include <QStringList>

class ListaGrid;

// The offers folder as a local folder: strPathOfertas with its "\" separators turned into "/"
// (the folder is kept as the installation row gives it, ending in "\").
QString PastaOfertasLocal();

class frmArquivo : public Form {
    Q_OBJECT
public:
    frmArquivo();

    // The chosen document (no folder); after a search, the last name found.
    QString NomeArquivo;
    // Documents found by all searches since the picker was loaded.
    long NumeroDeArquivos = 0;
    const QStringList& arquivos() const { return m_arquivos; }

    // Adds every file matching the path pattern ("*" and "?" in the name, any letter case); hidden
    // files and folders are not listed.
    void BuscaArquivos(const QString& strCaminho);
    // Whether the last modal display ended with a double-click on a document.
    bool escolheu() const { return m_escolheu; }

    ListaGrid* GridEX1;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;
    void showEvent(QShowEvent* e) override;

private:
    void ConfiguraGridEXArquivos();

    QStringList m_arquivos;
    bool m_escolheu = false;
};
