#pragma once
// The picture and video export window: the gallery's references (export "R") or the marketing
// material (export "M") as a paged list of tiles to tick; confirming writes their files under the
// data folder from a pool task behind the busy overlay and tells where they went. Closing frees it.
// One instance, in frmExportacaoImagens. User-interface thread only.

#include "shell/uFormFila.h"
#include "shell/uItemFila.h"

#include <QImage>
#include <QList>
#include <QPointer>

class TQKCheckImage;
class TQKImage;
class TQKImageList;
struct TResultadoExportacao;

// One item to export: a check box and the picture at its left, the title and the second line.
// A tap on the tile toggles the box.
class TExportacaoItem final : public TItemFila {
    Q_OBJECT

public:
    // `imagens` holds the check box's pictures "check_on" and "check_off"; not owned.
    explicit TExportacaoItem(TQKImageList* imagens, QWidget* AOwner = nullptr);

    bool Exportar() const;
    void setExportar(bool Value);
    const QImage& Image() const;
    void setImage(const QImage& Value);
    TQKCheckImage* chkExportar() const { return FchkExportar; }
    TQKImage* imgSit() const { return FimgSit; }

    // The reference (or reference group) code for "R", the marketing code for "M".
    QString Chave;

protected:
    void Clicar() override;

private:
    TQKCheckImage* FchkExportar;
    TQKImage* FimgSit;
};

class TfrmExportacaoImagens final : public TfrmFila {
    Q_OBJECT

public:
    static const QString PerguntaExportar;
    static const QString PerguntaDetalhes;
    static const QString Exportados;

    explicit TfrmExportacaoImagens(QWidget* AOwner = nullptr);
    ~TfrmExportacaoImagens() override;

    // A new tile in the list, not marked; `mensagem` may be empty.
    TExportacaoItem* AddItem(const QString& titulo, const QString& mensagem, const QString& chave,
                             const QImage& imagem);
    // Lays the list and its dots out once the tiles are in.
    void ConcluirItens();
    // Frees the tiles.
    void LimparItens();
    const QList<TExportacaoItem*>& ExportacaoItens() const { return FExportacaoItens; }

    QString FTipoExportacao = "R";

    void acExportarExecute();
    void Marcar(bool Value);
    // Starts the export task of the marked tiles.
    void Exportar(bool pDetalhes);
    // Whether an export task runs.
    bool Exportando() const { return FExportando; }

protected:
    void FormClose(QObject* Sender, TCloseAction& Action) override;

private:
    void Concluir(const TResultadoExportacao& resultado);

    TQKImageList* FImagens;
    QList<TExportacaoItem*> FExportacaoItens;
    bool FExportando = false;
};

extern QPointer<TfrmExportacaoImagens> frmExportacaoImagens;

// Creates the window once (freeing any stray one), of that export type and without tiles; the opener
// adds its tiles and shows it with MostrarExportacao.
TfrmExportacaoImagens* CriarExportacao(const QString& tipo);
void MostrarExportacao();
