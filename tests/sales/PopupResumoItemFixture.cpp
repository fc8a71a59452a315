#include "tests/sales/PopupResumoItemFixture.h"

#include "data/uPedido.h"
#include "data/uPedidoItem.h"
#include "library/fmx/NumberEdit.h"
#include "library/fmx/VirtualNumPad.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/ui/Rectangle.h"
#include "sales/uPopupResumoItem.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"
#include "tests/support/ModuloGlobal.h"

#include <QApplication>

void PopupResumoItemFixture::SetUp() {
    FDM = std::make_unique<TdmSincronia>();
    FGlobal = ModuloGlobalComBanco(*FDM, "kq123f1.db");
    FBanco = &FGlobal->sqlConn().Connection();
    FForm.SetDisplayScale(1);
    FForm.SetClientSize(1024, 768);
    FHost = new TRectangle(&FForm);
    FHost->SetBounds(0, 0, 1024, 768);
    FHost->Fill()->SetColor(Qt::white);
    FForm.show();
    FForm.activateWindow();
    EsperarAte([this] { return FForm.isActiveWindow(); });
    FPedido = std::make_unique<TPedido>(FDM.get());
}

void PopupResumoItemFixture::TearDown() {
    FecharMensagens();
    delete FEditor;
    FEditor = nullptr;
    FPedido.reset();
    FGlobal.reset();
    FDM.reset();
}

void PopupResumoItemFixture::Configurar(const QString& grupo, const QString& chave, const QString& valor) {
    FGlobal->setConfiguracao(grupo, chave, valor);
}

TNumeracao PopupResumoItemFixture::Grade(const QString& tamanhos) {
    TNumeracao grade;
    for (const QString& parte : tamanhos.split(' ', Qt::SkipEmptyParts)) {
        TNumero numero;
        numero.Numero = parte.section(':', 0, 0);
        numero.Quantidade = parte.section(':', 1, 1).toInt();
        numero.Grade = "01";
        grade.append(numero);
    }
    return grade;
}

TListaCompraItem& PopupResumoItemFixture::NovoItem(const QString& ref, const QString& tamanhos, double unitario,
                                                   int mult) {
    auto item = std::make_unique<TListaCompraItem>(FDM.get());
    item->FReferencia = ref;
    item->FPadronizacao = "001";
    item->FCor = "Preto";
    item->FGrade = Grade(tamanhos);
    item->FMult = mult;
    item->FNumItem = FPedido->FListaCompra->Count() + 1;
    int pares = 0;
    for (const TNumero& n : item->FGrade)
        pares += n.Quantidade;
    item->setPares(pares);
    item->setUnitarioBruto(unitario);
    return *FPedido->FListaCompra->Add(std::move(item));
}

void PopupResumoItemFixture::InserirCaixa(const QString& ref, const QString& codigo, const QString& descricao,
                                          const QStringList& linhas, const QString& tipo) {
    FBanco->ExecSQL("INSERT OR IGNORE INTO referencia (referencia, taminicial, tamfinal, tamanho, grupo, linha) "
                    "VALUES (:r, '33', '44', '33-44', '7', '2')",
                    {{"r", ref}});
    FBanco->ExecSQL("INSERT INTO referenciacaixa (codigo, referencia, descricao, tipo) VALUES (:c, :r, :d, :t)",
                    {{"c", codigo}, {"r", ref}, {"d", descricao}, {"t", tipo}});
    for (const QString& linha : linhas)
        FBanco->ExecSQL("INSERT INTO referenciacaixagrade (referenciacaixa, grupo, numero, quantidade) "
                        "VALUES (:c, :g, :n, :q)",
                        {{"c", codigo},
                         {"g", linha.section(':', 0, 0)},
                         {"n", linha.section(':', 1, 1)},
                         {"q", linha.section(':', 2)}});
}

QStringList PopupResumoItemFixture::Mensagens() {
    return FecharMensagens();
}

void PopupResumoItemFixture::Digitar(QWidget* edit, const QString& texto) {
    auto* numero = qobject_cast<TQKNumberEdit*>(edit);
    numero->SetFocus();
    QApplication::processEvents();
    numero->ShowKeyboard();
    TQKVirtualNumPad* pad = TQKVirtualNumPad::Instance();
    for (const QChar c : texto) {
        const quint16 codigo = c == ',' ? 44 : c.unicode();
        for (int i = 0; i < 12; ++i)
            if (pad->Buttons(i)->KeyCode() == codigo) {
                pad->OnButtonClick()(pad->Buttons(i), codigo);
                break;
            }
    }
}
