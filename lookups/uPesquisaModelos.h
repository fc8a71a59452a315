#pragma once
// The content templates of the pickers (a search field over a checked list) and the stream a
// picker loads its content from. The templates are made on first use and kept with the
// template form until the process ends. User-interface thread only.

#include <QPointer>
#include <memory>

class QIODevice;
class QWidget;
class TLayout;
class TQKListBox;

// Most pickers: a white page ("bg") with a top bar ("layTop") holding the search field
// ("edtPesquisa", with a search glyph), and the list ("ListItens", check boxes shown) below it.
TLayout* layPesquisa();
// The city picker: the search field at the top ("edtPesquisa") above a plain list ("ListItens").
TLayout* layPesquisaButton();

// For the members' own templates: the list ("ListItens", check boxes shown, filling its parent),
// a hidden template layout of frmLayout with that name, and the template made once by `criar`
// and kept in `guardado`.
TQKListBox* ListaItens(QWidget* parent);
TLayout* NovoModelo(const char* nome);
TLayout* Guardado(QPointer<TLayout>& guardado, TLayout* (*criar)());

// A new stream holding the first child control of the template, ready to be read.
std::unique_ptr<QIODevice> StreamDoModelo(TLayout* Modelo);

// Registers the controls the templates hold with the component-streaming registry.
void RegistrarClassesPesquisa();
