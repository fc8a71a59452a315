/*
 * Builds toolbar buttons whose click runs through an action, and reads the visit types from the
 * global data module. Without that module a button has no image and the list holds just its first
 * entry.
 */
#include "sales/uBotoesVendas.h"

#include "data/uListaImagens.h"
#include "data/uVisita.h"
#include "data/udmGlobal.h"
#include "library/fmx/SpeedButton.h"
#include "library/uPadrao.h"
#include "platform/db/Query.h"
#include "platform/ui/Action.h"
#include "platform/ui/FlowLayout.h"

TQKSpeedButton* BotaoBarra(TfrmPadrao* form, const QString& nome, const QString& icone, std::function<void()> clique) {
    auto* acao = new TAction(form->aclMenuBar());
    // The two-letter prefix is swapped: "btVoltar" gives "acVoltar".
    acao->setObjectName("ac" + nome.mid(2));
    acao->SetOnExecute([clique = std::move(clique)](QObject*) { clique(); });
    auto* bt = new TQKSpeedButton(form->flMenuBar());
    bt->setObjectName(nome);
    bt->SetSize(50, 44);
    if (dmGlobal)
        bt->SetImage(dmGlobal->imgToolbar->Pixmap(icone, 32, 2).toImage());
    bt->SetAction(acao);
    return bt;
}

QList<TTipoVisita> ListarTiposVisita() {
    QList<TTipoVisita> tipos{{"-1", QString()}};
    if (!dmGlobal)
        return tipos;
    TQuery& consulta = dmGlobal->sqlTiposVisita;
    // Closed first so that each call runs the query again.
    consulta.Close();
    consulta.Open();
    for (consulta.First(); !consulta.Eof(); consulta.Next())
        tipos.append({consulta.FieldByName("codigo").AsString(), consulta.FieldByName("descricao").AsString()});
    return tipos;
}

// Texts keep the order of the types, so a position in one list fits the other.
QStringList DescricoesTiposVisita(const QList<TTipoVisita>& tipos) {
    QStringList textos;
    for (const TTipoVisita& tipo : tipos)
        textos << tipo.Descricao;
    return textos;
}
