#pragma once
// The picker pattern driven by a table: one definition per member (title, template, source
// query and its parameter, row columns, behaviour) instead of one class of code per member.
// User-interface thread only.

#include "lookups/uPesquisa.h"

class TLayout;

// Where the rows come from.
enum class TFontePesquisa {
    fpSobDemanda,   // the query, when the user presses "Pesquisar"
    fpNaAbertura,   // the query, when the dialog opens
    fpListaRecebida // rows the caller hands in before opening
};

struct TDefinicaoPesquisa {
    QString Titulo;
    TLayout* (*Modelo)() = nullptr;
    TFontePesquisa Fonte = TFontePesquisa::fpNaAbertura;
    // The query's text parameter, set to "%" + the search text + "%".
    QString Parametro;
    QString CampoTexto;
    QString CampoCodigo = "codigo";
    // Removes the focus from the form after the query opened (the search-on-demand pickers).
    bool TirarFocoAposPesquisar = false;
    // Whether the constructor's Selected is the preselection (else it is not used).
    bool SelectedPreseleciona = false;
    TComportamentoPesquisa Comportamento;
};

class TPesquisaTabela : public TPesquisa {
    Q_OBJECT

public:
    TPesquisaTabela(TControl* AOwner, const TDefinicaoPesquisa& Definicao, const QString& Selected = {});

protected:
    std::unique_ptr<QIODevice> FillStream() override;
    void PesquisaPopup() override;
    // Runs the query with the search text and lists its rows.
    void Pesquisar() override;
    // Sets the query's parameters before it opens; members with more parameters add theirs.
    virtual void DefinirParametros(TQuery& Query);
    // One row per record from the query's current one to its end.
    void AdicionaItens();

private:
    const TDefinicaoPesquisa& FDefinicao;
};
