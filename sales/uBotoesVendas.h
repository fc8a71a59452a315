#pragma once
// Pieces the sales screens share: the toolbar button bound to an action with its icon of the
// toolbar image list, and the list of visit types. User-interface thread only.

#include <QList>
#include <QStringList>
#include <functional>

class QString;
class TQKSpeedButton;
class TfrmPadrao;
struct TTipoVisita;

// A toolbar button named `nome` ("btVoltar") with the action "ac" + the rest of the name; the
// buttons line up from the right edge in the order made.
TQKSpeedButton* BotaoBarra(TfrmPadrao* form, const QString& nome, const QString& icone, std::function<void()> clique);

// The visit types of the company, by description, after an empty first one whose value is "-1".
QList<TTipoVisita> ListarTiposVisita();
QStringList DescricoesTiposVisita(const QList<TTipoVisita>& tipos);
