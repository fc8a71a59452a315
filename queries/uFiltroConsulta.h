#pragma once
// The filter drawer of a tab of the query window: the list screens' drawer, 330 wide over the right
// side of its tab, with the query fields' kinds (pickers, choices, periods, check boxes).
// User-interface thread only.

#include "library/uGavetaFiltro.h"

#include <functional>
#include <utility>

class TCaixaMarcacao;
class TCampoData;
class TCampoEscolha;
class TEditBusca;

class TFiltroConsulta final : public TGavetaFiltro {
    Q_OBJECT

public:
    static constexpr float Largura = 330;

    // page: the tab's area it slides over; host: the control pop-ups cover (the main layout).
    TFiltroConsulta(TControl* page, const QString& name, TControl* host);

    // A read-only field that opens a picker when tapped; its clear button runs limpar.
    TEditBusca* Busca(const QString& name, const QString& caption, std::function<void()> abrir,
                      std::function<void()> limpar);
    TCampoEscolha* Escolha(const QString& name, const QString& caption, const QStringList& itens);
    // Two date fields with "ate" between them.
    std::pair<TCampoData*, TCampoData*> Periodo(const QString& inicio, const QString& fim, const QString& caption);
    TCaixaMarcacao* Marcacao(const QString& name, const QString& caption);
};
