/*
 * Lists items as tiles with a check box and exports the ticked ones from a background task. An
 * opener calls CriarExportacao, adds its tiles with AddItem and shows the window with
 * MostrarExportacao. Confirming asks one question, or two for type "R", and Exportar then gathers
 * what the task needs into a TPedidoExportacao for ExportarArquivos. Success and failure both come
 * back through Concluir. FExportando is true from the start of the task until then, and meanwhile
 * holds off a second export and the back button.
 */
#include "sales/uExportacaoImagens.h"

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/fmx/CheckImage.h"
#include "library/fmx/Image.h"
#include "library/fmx/ImageList.h"
#include "library/fmx/PageItems.h"
#include "library/uDialogs.h"
#include "library/uFuncoesTela.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/Background.h"
#include "platform/sys/Exception.h"
#include "platform/sys/UiThread.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "sales/uExportacaoArquivos.h"

QPointer<TfrmExportacaoImagens> frmExportacaoImagens;

const QString TfrmExportacaoImagens::PerguntaExportar =
    QStringLiteral("Deseja exportar as imagens dos itens selecionados?");
const QString TfrmExportacaoImagens::PerguntaDetalhes =
    QStringLiteral("Deseja exportar também os detalhes dos itens selecionados?");
const QString TfrmExportacaoImagens::Exportados = QStringLiteral("Registros selecionados exportados.");

// ---- Tile

TExportacaoItem::TExportacaoItem(TQKImageList* imagens, QWidget* AOwner) : TItemFila(AOwner) {
    // The picture takes what the 40-wide check box and its margins leave of these 122.
    Esquerda()->SetWidth(122);
    FchkExportar = new TQKCheckImage(Esquerda());
    FchkExportar->SetStyleName("chkExportar");
    FchkExportar->SetAlign(TAlignLayout::Left);
    FchkExportar->SetWidth(40);
    FchkExportar->Margins()->Set(0, 7, 4, 7);
    FchkExportar->SetImageList(imagens);
    FchkExportar->SetStateChecked("check_on");
    FchkExportar->SetStateUnchecked("check_off");
    FimgSit = new TQKImage(Esquerda());
    FimgSit->SetStyleName("imgSit");
    FimgSit->SetAlign(TAlignLayout::Client);
    // The picture lies over the panel, so both take hits and share the same handler; a tap on
    // either one toggles the box.
    FimgSit->SetHitTest(true);
    FimgSit->SetOnClick([this](QObject*) { Clicar(); });
    Esquerda()->SetHitTest(true);
    Esquerda()->SetOnClick([this](QObject*) { Clicar(); });
}

bool TExportacaoItem::Exportar() const {
    return FchkExportar->Checked();
}

void TExportacaoItem::setExportar(bool Value) {
    FchkExportar->SetChecked(Value);
}

const QImage& TExportacaoItem::Image() const {
    return FimgSit->Bitmap();
}

void TExportacaoItem::setImage(const QImage& Value) {
    FimgSit->setBitmap(Value);
}

void TExportacaoItem::Clicar() {
    setExportar(!Exportar());
}

// ---- Window

TfrmExportacaoImagens::TfrmExportacaoImagens(QWidget* AOwner)
    : TfrmFila("Exportacoes", AOwner), FImagens(new TQKImageList(this)) {
    setObjectName("frmExportacaoImagens");
    SetCaption("Exportação");
    // These two names must match the ones each tile gives to SetStateChecked and
    // SetStateUnchecked, or the box finds no picture for its state.
    FImagens->AddIcon("check_on", "check_box", QColor(0x1E, 0x88, 0xE5), 36);
    FImagens->AddIcon("check_off", "check_box_outline_blank", QColor(0x75, 0x75, 0x75), 36);
    NovaAcao("acExportar", "confirm", [this] { acExportarExecute(); });
    NovaAcao("acNenhum", "none", [this] { Marcar(false); });
    NovaAcao("acTodos", "all", [this] { Marcar(true); });
    NovaAcao("acVoltar", "back", [this] {
        if (!FExportando)
            Close();
    });
}

// The pointer is cleared only when it still refers to this window, so a late destruction does not
// drop a newer one.
TfrmExportacaoImagens::~TfrmExportacaoImagens() {
    if (frmExportacaoImagens == this)
        frmExportacaoImagens = nullptr;
}

TExportacaoItem* TfrmExportacaoImagens::AddItem(const QString& titulo, const QString& mensagem,
                                                const QString& chave, const QImage& imagem) {
    auto* item = new TExportacaoItem(FImagens);
    pgItens()->AddItem(item);
    item->setTitulo(titulo);
    item->setMensagem(mensagem);
    // The key is what identifies the item to the export task; title, message and picture serve the
    // screen alone.
    item->Chave = chave;
    item->setImage(imagem);
    FExportacaoItens.append(item);
    return item;
}

void TfrmExportacaoImagens::ConcluirItens() {
    ConcluirLista();
}

void TfrmExportacaoImagens::LimparItens() {
    // Emptied before LimparLista frees the tiles, so the list holds no pointer to a freed tile.
    FExportacaoItens.clear();
    LimparLista();
}

void TfrmExportacaoImagens::Marcar(bool Value) {
    for (TExportacaoItem* item : std::as_const(FExportacaoItens))
        item->setExportar(Value);
}

void TfrmExportacaoImagens::acExportarExecute() {
    if (FExportando)
        return;
    // The answers arrive in callbacks, by which time the window may be gone; the guarded pointer
    // then reads null and nothing is exported.
    const QPointer<TfrmExportacaoImagens> janela(this);
    MessageBoxSys(PerguntaExportar, TMsgDlgType::mtConfirmation, mbYes | mbNo, [janela](TModalResult resposta) {
        if (!janela || resposta != mrYes)
            return;
        // Types other than "R" have no details to ask about and start at once.
        if (janela->FTipoExportacao != "R") {
            janela->Exportar(false);
            return;
        }
        // No to this second question still exports, without the details; only No to the first one
        // gives the export up.
        MessageBoxSys(PerguntaDetalhes, TMsgDlgType::mtConfirmation, mbYes | mbNo, [janela](TModalResult detalhes) {
            if (janela)
                janela->Exportar(detalhes == mrYes);
        });
    });
}

void TfrmExportacaoImagens::Exportar(bool pDetalhes) {
    // Checked again because acExportarExecute tested it before the questions, and another export
    // may have started while they were open.
    if (FExportando)
        return;
    // What the task needs is read here, on the screens' thread; the task reads the database through a
    // connection of its own.
    TPedidoExportacao pedido;
    // The task captures this structure by value, so later changes to the tiles or to the window's
    // type do not reach a running export.
    pedido.Tipo = FTipoExportacao;
    pedido.Detalhes = pDetalhes;
    pedido.Banco = dmGlobal->sqlConn().Database();
    pedido.ChaveEmpresa = dmSincronia->FConfig.Chave();
    pedido.SqlDetalhes = dmGlobal->sqlDetalhes.SQL();
    pedido.SqlMarketing = dmGlobal->sqlMarketingExportacao.SQL();
    if (FTipoExportacao == "R") {
        pedido.ApenasPersonalizadas = dmGlobal->getConfiguracao("PEDVENDA", "APENAS_PADRONIZ_PERSONALIZADA", "N") == "S";
        pedido.Agrupar = dmGlobal->getConfiguracao("PEDVENDA", "AGRUPAR_PRODUTOS_MOBILE", "-1").trimmed();
        // A blank setting counts as the default: a stored "  " is trimmed to an empty text and
        // becomes "-1".
        if (pedido.Agrupar.isEmpty())
            pedido.Agrupar = "-1";
        dmGlobal->sqlPadExportacao.SetSQL(SqlPadExportacao(pedido.Agrupar, pedido.ApenasPersonalizadas));
    }
    for (const TExportacaoItem* item : std::as_const(FExportacaoItens))
        if (item->Exportar())
            pedido.Chaves << item->Chave;

    FExportando = true;
    ShowInterminatedDialog(MainLayout(), "Exportando imagens.");
    Background::Run(
        this,
        [pedido] {
            // A missing video is said at once, whether or not the window still stands.
            return ExportarArquivos(pedido, [](const QString& caminho) {
                // The callback is called from within the task, so the message is queued to the
                // interface thread. It captures the path alone and does not depend on the window.
                UiThread::Queue([caminho] {
                    MessageBoxSys("Arquivo de vídeo não encontrado.\n\rCaminho: " + caminho,
                                  TMsgDlgType::mtInformation, mbOK);
                });
            });
        },
        [this](const TResultadoExportacao& resultado) { Concluir(resultado); },
        [this](const QString& falha) {
            // An exception's text is wrapped in a result of its own, so Concluir has a single way
            // to tell success from failure: whether Erro is empty.
            TResultadoExportacao resultado;
            resultado.Erro = falha;
            Concluir(resultado);
        });
}

void TfrmExportacaoImagens::Concluir(const TResultadoExportacao& resultado) {
    // The busy state ends before the message is shown, so the window can be used again whatever
    // the outcome. A failure also tells how many files had been written by then.
    FExportando = false;
    HideInterminatedDialog();
    if (!resultado.Erro.isEmpty())
        MessageBoxSys(QString("Falha ao exportar as imagens.\n\r%1\n\rArquivos gravados: %2.")
                          .arg(resultado.Erro)
                          .arg(resultado.Arquivos),
                      TMsgDlgType::mtError, mbOK);
    else
        MessageBoxSys(Exportados + "\n\rCaminho: " + resultado.Pasta, TMsgDlgType::mtInformation, mbOK);
}

void TfrmExportacaoImagens::FormClose(QObject* Sender, TCloseAction& Action) {
    // The files keep being written without the window, whose busy overlay goes with it.
    if (FExportando)
        HideInterminatedDialog();
    TfrmFila::FormClose(Sender, Action);
    // Forgotten already at closing, so the next CriarExportacao builds a new window instead of
    // filling one that is on its way out.
    if (frmExportacaoImagens == this)
        frmExportacaoImagens = nullptr;
}

// ---- Opening

TfrmExportacaoImagens* CriarExportacao(const QString& tipo) {
    // An open window is reused: its old tiles go and it takes the new type, so the caller starts
    // from an empty list either way.
    if (!frmExportacaoImagens) {
        ClearForm<TfrmExportacaoImagens>();
        frmExportacaoImagens = new TfrmExportacaoImagens;
    }
    frmExportacaoImagens->LimparItens();
    frmExportacaoImagens->FTipoExportacao = tipo;
    return frmExportacaoImagens;
}

void MostrarExportacao() {
    // The window may have been closed between CriarExportacao and this call; then there is nothing
    // to lay out or show.
    if (!frmExportacaoImagens)
        return;
    frmExportacaoImagens->ConcluirItens();
    LoadForm(frmExportacaoImagens);
}
