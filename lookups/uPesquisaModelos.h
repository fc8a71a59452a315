#pragma once
// The content templates of the pickers (a search field over a checked list) and the stream a
// picker loads its content from. The templates are made on first use and kept with the
// template form until the process ends. User-interface thread only.

#include <memory>

class QIODevice;
class TLayout;

// Most pickers: a white page ("bg") with a top bar ("layTop") holding the search field
// ("edtPesquisa", with a search glyph), and the list ("ListItens", check boxes shown) below it.
TLayout* layPesquisa();
// The city picker: the search field at the top ("edtPesquisa") above a plain list ("ListItens").
TLayout* layPesquisaButton();

// A new stream holding the first child control of the template, ready to be read.
std::unique_ptr<QIODevice> StreamDoModelo(TLayout* Modelo);

// Registers the controls the templates hold with the component-streaming registry.
void RegistrarClassesPesquisa();
