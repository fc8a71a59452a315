/*
 * Opens a company database and a form for the picker tests, and gives them helpers that read a
 * picker's rows and press its buttons. SetUp must run before Executar, because it opens the
 * connection FBanco points to, and FBanco is usable only until TearDown destroys the module behind
 * it.
 */
#include "tests/lookups/PesquisaFixture.h"

#include "library/fmx/ListBox.h"
#include "lookups/uPesquisa.h"
#include "platform/db/DBConnection.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Rectangle.h"

#include <QApplication>
#include <QMessageBox>

void PesquisaFixture::SetUp() {
    FGlobal = std::make_unique<TdmGlobal>();
    FGlobal->setBanco("kq123f1.db");
    FGlobal->sqlConn().Open();
    FBanco = &FGlobal->sqlConn().Connection();
    // A fixed scale keeps pixel sizes the same on each machine.
    FForm.SetDisplayScale(1);
    FForm.SetClientSize(800, 600);
    FHost = new TRectangle(&FForm);
    FHost->SetBounds(0, 0, 800, 600);
    FForm.show();
}

void PesquisaFixture::TearDown() {
    // Called for its side effect: it closes a message box that the test left open.
    Aviso();
    FGlobal.reset();
}

void PesquisaFixture::Executar(const QString& script) {
    FBanco->ExecScript(script);
}

QStringList PesquisaFixture::Visiveis(const TPesquisa& pesquisa) {
    QStringList textos;
    for (const TListBoxItem* row : ListBoxRows(*pesquisa.Lista()))
        if (pesquisa.Lista()->Accepts(row))
            textos.append(row->Text());
    return textos;
}

QStringList PesquisaFixture::Marcados(const TPesquisa& pesquisa) {
    QStringList codigos;
    for (const TListBoxItem* row : ListBoxRows(*pesquisa.Lista()))
        if (row->IsChecked())
            codigos.append(row->Detail());
    return codigos;
}

// Gives null when no row has the code. Tests use the result directly, so they must ask for a code
// that is listed.
TListBoxItem* PesquisaFixture::Linha(const TPesquisa& pesquisa, const QString& codigo) {
    for (TListBoxItem* row : ListBoxRows(*pesquisa.Lista()))
        if (row->Detail() == codigo)
            return row;
    return nullptr;
}

void PesquisaFixture::Digitar(TPesquisa& pesquisa, const QString& texto) {
    pesquisa.EditPesquisa()->SetText(texto);
}

void PesquisaFixture::OK(TPesquisa& pesquisa) {
    pesquisa.ButtonOK()->Click();
}

void PesquisaFixture::Cancelar(TPesquisa& pesquisa) {
    pesquisa.ButtonCancel()->Click();
}

QString PesquisaFixture::Aviso() {
    QString texto;
    // Closes each visible message box; with several open, the text of the last one is returned.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            texto = box->text();
            box->close();
        }
    QApplication::processEvents();
    return texto;
}
