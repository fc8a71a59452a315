#pragma once
// One row of the upload queue in the notifications window: the state's icon at the left, the title
// and message, the date at the right; unread rows have a bold title on white, read ones a regular
// title on light grey. A tap on the tile runs the window's handler. User-interface thread only.

#include "shell/uItemFila.h"

#include <QDateTime>
#include <functional>

class TQKImage;
class TQuery;
class TText;

class TNotificacaoItem final : public TItemFila {
    Q_OBJECT

public:
    explicit TNotificacaoItem(QWidget* AOwner = nullptr);

    // Every property from the current row of a query over PROTOCOLO (codigo, chave, data,
    // titulo_notificacao, msg_notificacao, tipo, lido, situacao, nome, protocolo).
    void Preencher(const TQuery& linha);

    // The date as shown ("dd/mm/yyyy hh:nn"), read back from the text.
    QDateTime NData() const;
    void setNData(const QDateTime& Value);
    bool Lido() const { return FLido; }
    void setLido(bool Value);
    const QString& Situacao() const { return FSituacao; }
    int Codigo() const { return FCodigo; }
    int Chave() const { return FChave; }
    const QString& Tipo() const { return FTipo; }
    // The icon entry of the state: "notificacao_falha", "notificacao_ok" or "notificacao_wait".
    static QString ImagemSituacao(const QString& situacao);
    const QString& Imagem() const { return FImagem; }

    TQKImage* imgSit() const { return FimgSit; }
    TText* lblData() const { return FlblData; }

    void SetOnItemClick(std::function<void(TNotificacaoItem*)> h) { FOnItemClick = std::move(h); }

protected:
    void Clicar() override;

private:
    void setSituacao(const QString& Value);

    TQKImage* FimgSit;
    TText* FlblData;
    bool FLido = false;
    QString FSituacao;
    QString FImagem;
    int FCodigo = 0;
    int FChave = 0;
    QString FTipo;
    std::function<void(TNotificacaoItem*)> FOnItemClick;
};
