// The customer window's addresses: the principal address followed by the unedited others, the
// postcode lookup, the city and country pickers, and the map of the addresses.

#include "data/uCliente.h"
#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/MaterialIcons.h"
#include "library/fmx/JSON.h"
#include "library/fmx/SpeedButton.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "lookups/uPesquisaMembros.h"
#include "platform/net/NetHTTPRequest.h"
#include "platform/sys/Background.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DeviceServices.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/LocationService.h"
#include "platform/ui/MapView.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Text.h"
#include "sales/LogCategory.h"
#include "sales/uCadCliente.h"
#include "server/uDmServices.h"

namespace {

// The order matters: loops run from ceCep to ceUF and expect both Campo and Edit to know each
// value between them. The country is left out because it is a TPais rather than a string, so it
// has its own handler and picker.
enum TCampoEndereco { ceCep, ceRua, ceNumero, ceComplemento, ceBairro, ceCidade, ceUF };
// Applied to connecting and to waiting for the answer separately, so one slow request can use up
// both limits in turn.
constexpr int TempoGeocodificacao = 10000;
// Marker titles indexed by slot, in the same order as the blocks built by CriarEnderecos. A new
// slot needs an entry here as well as in the loops bounded by 4.
const char* const Titulos[] = {"Principal", "Comercial", "Cobrança", "Entrega"};

// Returns a reference into the address, so the same call serves for reading and for assigning. A
// value without a case falls to FUF, so a new field needs its own case here.
QString& Campo(TEndereco& e, int campo) {
    switch (campo) {
    case ceCep:
        return e.FCEP;
    case ceRua:
        return e.FRua;
    case ceNumero:
        return e.FNumero;
    case ceComplemento:
        return e.FComplemento;
    case ceBairro:
        return e.FBairro;
    case ceCidade:
        return e.FCidade;
    default:
        return e.FUF;
    }
}

// The screen's counterpart of Campo: both must map a number to the same field, or text typed in
// one edit would be stored under another field.
TEdit* Edit(const TfrmCadCliente::TBlocoEndereco& b, int campo) {
    switch (campo) {
    case ceCep:
        return b.Cep;
    case ceRua:
        return b.Rua;
    case ceNumero:
        return b.Numero;
    case ceComplemento:
        return b.Complemento;
    case ceBairro:
        return b.Bairro;
    case ceCidade:
        return b.Cidade;
    default:
        return b.UF;
    }
}

// Asks the geocoder for each address that has no position yet, in order; stops at the first
// failure. Runs on a pool thread: only its arguments are touched.
bool Geocodificar(QList<TfrmCadCliente::TLocalEndereco>& locais, const QString& base, const TProxySettings& proxy) {
    TNetHTTPClient cliente;
    cliente.SetConnectionTimeout(TempoGeocodificacao);
    cliente.SetResponseTimeout(TempoGeocodificacao);
    cliente.SetProxy(proxy);
    TNetHTTPRequest request(&cliente);
    for (TfrmCadCliente::TLocalEndereco& local : locais) {
        // A latitude of 0 means "no position yet", the state ZerarLocalizacaoEndereco leaves. With
        // no base address each entry is skipped and the result is still true, so an unconfigured
        // geocoder gives a map without new positions and no error message.
        if (local.Latitude != 0 || base.isEmpty())
            continue;
        try {
            // Blanks in the address become commas before it is sent: "Rua Azul,10" goes out as
            // "Rua,Azul,10". The replacement works on a copy, so the marker's snippet keeps its
            // blanks.
            const THTTPResponse resposta =
                request.Get(base + "maps/api/geocode/json", {{"address", QString(local.Endereco).replace(' ', ',')}});
            // A status other than 200 ends the whole run, while positions found for earlier
            // entries stay in the list and are still applied by AplicarMarcadores.
            if (resposta.StatusCode != 200)
                return false;
            const TJSONObject json(resposta.ContentAsString());
            // An answer that is readable but not "OK" concerns this address alone, so the loop
            // goes on and the run can still succeed.
            if (json.optString("status") != "OK")
                continue;
            const TJSONArray* resultados = json.optJSONArray("results");
            // "OK" without a result leaves the address unplaced.
            if (!resultados || resultados->length() == 0)
                continue;
            // Only the first result is used, even when the geocoder offers several.
            const TJSONObject* posicao = resultados->getJSONObject(0)->getJSONObject("geometry")->getJSONObject("location");
            local.Latitude = posicao->getDouble("lat");
            local.Longitude = posicao->getDouble("lng");
        } catch (const std::exception& e) {
            // Caught here so that the positions already found are returned with the failure,
            // instead of being lost with the exception.
            qCWarning(lcSales) << "Endereço não localizado no mapa:" << e.what();
            return false;
        }
    }
    // True means that no request failed, not that each address was placed: some may still have
    // latitude 0.
    return true;
}

} // namespace

// Gives the base that request paths are appended to. A missing final slash is added, so "host/geo"
// becomes "host/geo/" and "maps/api/..." can follow directly. An unset or blank variable stays
// empty, which Geocodificar takes as "do not ask".
QString GeocodificacaoURL() {
    QString url = qEnvironmentVariable("SARVELINKO_GEOCODIFICACAO_URL").trimmed();
    if (!url.isEmpty() && !url.endsWith('/'))
        url += '/';
    return url;
}

// Builds the four blocks first and wires them afterwards, because the handlers and buttons need
// the edits that CriarBloco stores in FBlocos. Slot 0 is the principal; slots 1 to 3 follow it
// until they are edited.
void TfrmCadCliente::CriarEnderecos() {
    FsbEnderecosCliente = new TVertScrollBox(FtabEnderecos);
    FsbEnderecosCliente->setObjectName("sbEnderecosCliente");
    FsbEnderecosCliente->SetAlign(TAlignLayout::Client);
    CriarBloco(0, "Principal", "Principal");
    CriarBloco(1, "Comercial", "Comercial");
    // The suffix goes into object names and is written without the cedilla, unlike the title shown
    // on screen.
    CriarBloco(2, "Cobrança", "Cobranca");
    CriarBloco(3, "Entrega", "Entrega");
    FsbEnderecosCliente->SetOnResize([this](QObject*) { Organizar(); });

    for (int slot = 0; slot < 4; ++slot) {
        const TBlocoEndereco& b = FBlocos[size_t(slot)];
        for (int campo = ceCep; campo <= ceUF; ++campo) {
            TEdit* edit = Edit(b, campo);
            // Slot and field are captured by value, since the loop variables are gone when the
            // event fires. A change in slot 0 spreads to the others, while a change in another
            // slot detaches that address from the principal.
            edit->SetOnChange([this, slot, campo](QObject*) {
                if (slot == 0)
                    EnderecoPrincipalAlterado(campo);
                else
                    EnderecoSecundarioAlterado(slot, campo);
            });
        }
        // A CEP longer than 8 characters is cut while typing (the edit's length does it).
        b.Cep->SetFilterChar(".,0123456789");
        b.Cep->SetMaxLength(8);
        // FPesquisarCEP is tested at the click rather than here, so the button exists either way
        // and follows the flag's current value.
        BotaoIcone(Caixa(b.Cep), "btPesquisaCep" + QString::number(slot), "search", [this, slot] {
            if (FPesquisarCEP)
                PesquisaCep(FBlocos[size_t(slot)].Cep->Text(), slot);
        });
        // City, state and country cannot be typed; they come from the pickers, the postcode lookup
        // or loading. Setting their text from code still runs the change handlers, which the
        // principal block depends on.
        b.Cidade->SetReadOnly(true);
        b.UF->SetReadOnly(true);
        b.Pais->SetReadOnly(true);
        const auto cidade = [this, slot] {
            PesquisarCidade(slot, FBlocos[size_t(slot)].Cidade, FBlocos[size_t(slot)].UF);
        };
        const auto pais = [this, slot] { PesquisarPais(slot, FBlocos[size_t(slot)].Pais); };
        BotaoIcone(Caixa(b.Cidade), "btPesquisaCidade" + QString::number(slot), "search", cidade);
        BotaoIcone(Caixa(b.Pais), "btPesquisaPais" + QString::number(slot), "search", pais);
        // A click on the read-only field opens the same picker as its button.
        b.Cidade->SetOnMouseUp([cidade](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float) { cidade(); });
        b.Pais->SetOnMouseUp([pais](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float) { pais(); });
    }
    // Carries the principal's country into the unedited addresses. It reads the country from the
    // address, not from the edit, because the text holds only the name; whoever changes the
    // country must therefore call setPais before setting the text.
    FBlocos[0].Pais->SetOnChange([this](QObject*) {
        if (!FCliente || FCliente->FEnderecos->Count() < 4)
            return;
        const TPais pais = FCliente->FEnderecos->getItem(0)->Pais();
        for (int slot = 1; slot < 4 && slot < FCliente->FEnderecos->Count(); ++slot) {
            TEndereco* e = FCliente->FEnderecos->getItem(slot);
            if (!e->FAlterado)
                e->setPais(pais);
            // Written for edited addresses too, which simply get their own country's name again.
            DefinirEndereco(FBlocos[size_t(slot)].Pais, e->Pais().Nome);
        }
    });
}

void TfrmCadCliente::CriarBloco(int slot, const QString& titulo, const QString& sufixo) {
    TBlocoEndereco& b = FBlocos[size_t(slot)];
    b.Bloco = new TRectangle(FsbEnderecosCliente);
    b.Bloco->setObjectName("rectEnder" + sufixo);
    b.Bloco->SetAlign(TAlignLayout::Top);
    b.Bloco->Margins()->Set(12, 12, 12, 0);
    b.Bloco->Fill()->SetColor(Qt::white);
    b.Bloco->Stroke()->SetColor(QColor(0xD0, 0xD0, 0xD0));
    b.Bloco->SetXRadius(6);
    b.Bloco->SetYRadius(6);
    b.Bloco->setProperty("topo", 44.0f);
    auto* cabecalho = new TLabel(b.Bloco);
    cabecalho->SetText(titulo);
    cabecalho->SetFontSize(17);
    cabecalho->SetFontBold(true);
    cabecalho->SetFontColor(QColor(0x15, 0x65, 0xC0));
    cabecalho->SetBounds(12, 10, 300, 26);
    FGrades << b.Bloco;
    // The CEP edit keeps the spelling of each block as the screen has always named it.
    const QString cep = slot == 1 ? "edtCEPComercial" : "edtCep" + sufixo;
    b.Cep = NovoCampo(b.Bloco, "CEP:", cep, 0, 1);
    b.Rua = NovoCampo(b.Bloco, "Endereço:", "edtEnd" + sufixo, 40, 2);
    b.Numero = NovoCampo(b.Bloco, "Número:", "edtNum" + sufixo, 10, 1);
    b.Complemento = NovoCampo(b.Bloco, "Complemento:", "edtComp" + sufixo, 30, 2);
    b.Bairro = NovoCampo(b.Bloco, "Bairro:", "edtBairro" + sufixo, 20, 2);
    b.Cidade = NovoCampo(b.Bloco, "Cidade:", "edtCidade" + sufixo, 0, 2);
    b.UF = NovoCampo(b.Bloco, "UF:", "edtUF" + sufixo, 0, 1);
    b.Pais = NovoCampo(b.Bloco, "País:", "edtPais" + sufixo, 0, 1);
}

// Sets text without it counting as the user's edit. The former flag is restored rather than
// cleared, so a call made inside another programmatic write does not end the outer one early.
void TfrmCadCliente::DefinirEndereco(TEdit* edit, const QString& texto) {
    const bool antes = FProgramatico;
    FProgramatico = true;
    edit->SetText(texto);
    FProgramatico = antes;
}

// Forgets the position so that the next opening of the map asks the geocoder again; it must follow
// any change to an address. The index is not checked here, so callers must pass one that exists.
void TfrmCadCliente::ZerarLocalizacaoEndereco(int Index) {
    TEndereco* e = FCliente->FEnderecos->getItem(Index);
    e->FLatitude = 0;
    e->FLongitude = 0;
}

// Stores one changed field of the principal and copies it into the addresses still following it.
// FProgramatico is not consulted, so text set by a picker, the postcode lookup or loading spreads
// just like typed text.
void TfrmCadCliente::EnderecoPrincipalAlterado(int campo) {
    if (!FCliente || FCliente->FEnderecos->Count() < 4)
        return;
    const QString texto = Edit(FBlocos[0], campo)->Text();
    Campo(*FCliente->FEnderecos->getItem(0), campo) = texto;
    ZerarLocalizacaoEndereco(0);
    for (int slot = 1; slot < 4; ++slot) {
        TEndereco* e = FCliente->FEnderecos->getItem(slot);
        // FAlterado covers the whole address, not a field: if only the number of the delivery
        // address was edited, a new principal street no longer reaches it either.
        if (!e->FAlterado)
            Campo(*e, campo) = texto;
        // Written through DefinirEndereco because a plain SetText would run
        // EnderecoSecundarioAlterado and mark the copy as edited by the user.
        DefinirEndereco(Edit(FBlocos[size_t(slot)], campo), Campo(*e, campo));
    }
}

void TfrmCadCliente::EnderecoSecundarioAlterado(int slot, int campo) {
    // Only the user's own changes count: copies and loading write through DefinirEndereco.
    if (FProgramatico || !FCliente || slot >= FCliente->FEnderecos->Count())
        return;
    TEndereco* e = FCliente->FEnderecos->getItem(slot);
    Campo(*e, campo) = Edit(FBlocos[size_t(slot)], campo)->Text();
    // From here on the address stands alone: the principal stops overwriting it, ValidarCliente
    // checks it and the map gives it a marker of its own.
    e->FAlterado = true;
    ZerarLocalizacaoEndereco(slot);
}

void TfrmCadCliente::LigarEnderecos() {
    // The others first, as stored, then the principal, whose changes flow into the unedited ones.
    for (int slot = 1; slot < 4 && slot < FCliente->FEnderecos->Count(); ++slot) {
        TEndereco* e = FCliente->FEnderecos->getItem(slot);
        for (int campo = ceCep; campo <= ceUF; ++campo)
            DefinirEndereco(Edit(FBlocos[size_t(slot)], campo), Campo(*e, campo));
        DefinirEndereco(FBlocos[size_t(slot)].Pais, e->Pais().Nome);
    }
    if (FCliente->FEnderecos->Count() == 0)
        return;
    TEndereco* principal = FCliente->FEnderecos->getItem(0);
    // Setting an edit runs handlers that write into the principal itself, so the stored values are
    // read from a copy that those writes cannot touch.
    TEndereco copia = *principal;
    for (int campo = ceCep; campo <= ceUF; ++campo) {
        TEdit* edit = Edit(FBlocos[0], campo);
        const QString valor = Campo(copia, campo);
        if (edit->Text() == valor)
            EnderecoPrincipalAlterado(campo); // the same text fires no change: carry it anyway
        else
            edit->SetText(valor);
    }
    FBlocos[0].Pais->SetText(copia.Pais().Nome);
    if (FBlocos[0].Pais->Text() == copia.Pais().Nome)
        FBlocos[0].Pais->OnChange()(FBlocos[0].Pais);
}

void TfrmCadCliente::LimparEndereco() {
    const TBlocoEndereco& b = FBlocos[0];
    for (TEdit* edit : {b.Cep, b.Rua, b.Numero, b.Complemento, b.Bairro, b.Cidade, b.UF, b.Pais})
        DefinirEndereco(edit, QString());
}

// ---- Pickers of city and country ----

void TfrmCadCliente::PesquisarCidade(int Index, TEdit* cidade, TEdit* uf) {
    // The picker is created once and reused, and its callback captures only the window. These
    // members tell it which address and edits the current search is for, so they must be set
    // before Popup.
    FTipoEnder = Index;
    FCampoCidade = cidade;
    FCampoUF = uf;
    const QString atual = FCliente->FEnderecos->getItem(Index)->FCidade;
    if (!PesquisaCidade)
        PesquisaCidade = new TPesquisaCidade(MainLayout(), atual);
    // Needed on each call, since the constructor's value serves only the first search and a later
    // one may be for another address.
    PesquisaCidade->setSelecionado(atual);
    PesquisaCidade->setOnOKClick([this](QObject*, const QString& codigo, const QString& nome) {
        // Returning before setIsOpen(false) leaves the picker open, so the user can choose again
        // after the message.
        if (codigo.isEmpty()) {
            MessageBoxSys("É necessário selecionar uma cidade para continuar.", TMsgDlgType::mtWarning, mbOK);
            return;
        }
        // The name arrives as "city/state": "Campinas/SP" gives "Campinas" and "SP". Without a
        // slash the whole text is the city and the state is left empty.
        const int barra = int(nome.indexOf('/'));
        const QString cidade = (barra < 0 ? nome : nome.left(barra)).trimmed();
        const QString uf = barra < 0 ? QString() : nome.mid(barra + 1).trimmed();
        PesquisaCidade->setIsOpen(false);
        TEndereco* e = FCliente->FEnderecos->getItem(FTipoEnder);
        if (FTipoEnder == 0) {
            // The edits' own handlers carry the principal into the others.
            if (FCampoCidade)
                FCampoCidade->SetText(cidade);
            if (FCampoUF)
                FCampoUF->SetText(uf);
        } else {
            // DefinirEndereco silences the change handler, so the address and its edited mark are
            // set by hand here.
            e->FCidade = cidade;
            e->FUF = uf;
            e->FAlterado = true;
            if (FCampoCidade)
                DefinirEndereco(FCampoCidade, cidade);
            if (FCampoUF)
                DefinirEndereco(FCampoUF, uf);
        }
        ZerarLocalizacaoEndereco(FTipoEnder);
    });
    PesquisaCidade->setSQLPesquisa(&dmGlobal->sqlCidadePesquisa);
    PesquisaCidade->setLayout(MainLayout());
    PesquisaCidade->Popup();
}

// Works like PesquisarCidade, but the country is stored as a whole TPais, with code and name, and
// the edit shows only the name.
void TfrmCadCliente::PesquisarPais(int Index, TEdit* pais) {
    FTipoEnder = Index;
    FCampoPais = pais;
    const QString atual = FCliente->FEnderecos->getItem(Index)->Pais().Codigo;
    if (!PesquisaPais)
        PesquisaPais = new TPesquisaPais(MainLayout(), atual);
    PesquisaPais->setSelecionado(atual);
    PesquisaPais->setMultSelect(false);
    PesquisaPais->setOnOKClick([this](QObject*, const TPais& escolhido) {
        if (escolhido.Codigo.isEmpty()) {
            MessageBoxSys("É necessário selecionar um país para continuar.", TMsgDlgType::mtWarning, mbOK);
            return;
        }
        PesquisaPais->setIsOpen(false);
        TEndereco* e = FCliente->FEnderecos->getItem(FTipoEnder);
        // Must come before the edit's text is set: for the principal, that text change runs the
        // handler that reads the country back from the address to copy it to the others.
        e->setPais(escolhido);
        ZerarLocalizacaoEndereco(FTipoEnder);
        if (FTipoEnder != 0)
            e->FAlterado = true;
        if (FCampoPais) {
            if (FTipoEnder == 0)
                FCampoPais->SetText(e->Pais().Nome);
            else
                DefinirEndereco(FCampoPais, e->Pais().Nome);
        }
    });
    PesquisaPais->setSQLPesquisa(&dmGlobal->sqlPaisPesquisa);
    PesquisaPais->setLayout(MainLayout());
    PesquisaPais->Popup();
}

// ---- Postcode lookup ----

void TfrmCadCliente::PesquisaCep(const QString& cepPesquisa, int idx) {
    // An empty postcode is refused before any state changes, so EnderecoIndex keeps the slot of
    // the previous search.
    if (cepPesquisa.isEmpty()) {
        MessageBoxSys("Informe um CEP para pesquisar.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // The answer carries no slot, so CEPExecute reads from here which block to fill.
    EnderecoIndex = idx;
    if (!dmServices) {
        MessageBoxSys("Falha ao pesquisar o CEP.", TMsgDlgType::mtError, mbOK);
        return;
    }
    // The answer comes through a callback, and the window may be destroyed by then. The guarded
    // pointer turns null in that case and the answer is dropped.
    QPointer<TfrmCadCliente> self(this);
    try {
        dmServices->PesquisarCEP(cepPesquisa, MainLayout(), [self](TWebservice* sender, const QString& answer) {
            if (self)
                self->CEPExecute(sender, answer);
        });
    } catch (const Exception& e) {
        MessageBoxSys(e.Message(), TMsgDlgType::mtError, mbOK);
    }
}

void TfrmCadCliente::CEPExecute(TWebservice*, const QString& answer) {
    // Done before anything else because the paths below return early, and none of them may leave
    // the wait dialog on screen.
    HideInterminatedDialog();
    QString cidade, uf, rua, bairro;
    try {
        const TJSONObject json(answer);
        cidade = json.optString("cidade");
        uf = json.optString("uf");
        // Street type and name arrive apart and are joined by one blank: "Rua" and "Azul" become
        // "Rua Azul".
        rua = json.optString("tipo_logradouro") + " " + json.optString("logradouro");
        bairro = json.optString("bairro");
    } catch (const std::exception& e) {
        // An answer that is not a JSON object changes nothing.
        qCWarning(lcSales) << "Resposta da pesquisa de CEP ilegível:" << e.what();
        MessageBoxSys("Falha ao pesquisar o CEP.", TMsgDlgType::mtError, mbOK);
        return;
    }
    // A readable answer without a city counts as postcode not found, and the fields keep what they
    // had.
    if (cidade.isEmpty()) {
        MessageBoxSys("CEP não encontrado.", TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // Apostrophes are dropped from the city, so "Pau D'Alho" loses its mark before reaching the
    // edit and the address.
    cidade = RemoveAcentos(cidade).remove('\'');
    const int slot = EnderecoIndex;
    // Checked again on arrival, because the customer or its list of addresses may have changed
    // since the request was made.
    if (!FCliente || slot < 0 || slot >= FCliente->FEnderecos->Count())
        return;
    const TBlocoEndereco& b = FBlocos[size_t(slot)];
    // Plain SetText is enough for the principal: the change handlers store the values, clear the
    // position and pass them on to the unedited addresses.
    if (slot == 0) {
        b.UF->SetText(uf);
        b.Cidade->SetText(cidade);
        b.Rua->SetText(rua);
        b.Bairro->SetText(bairro);
        return;
    }
    TEndereco* e = FCliente->FEnderecos->getItem(slot);
    DefinirEndereco(b.UF, uf);
    DefinirEndereco(b.Cidade, cidade);
    DefinirEndereco(b.Rua, rua);
    DefinirEndereco(b.Bairro, bairro);
    e->FUF = uf;
    e->FCidade = cidade;
    e->FRua = rua;
    e->FBairro = bairro;
    ZerarLocalizacaoEndereco(slot);
}

// ---- Map ----

void TfrmCadCliente::CriarLocalizacao() {
    auto* barra = new TRectangle(FtabLocalizacao);
    barra->setObjectName("layTipoMapa");
    barra->SetAlign(TAlignLayout::Top);
    barra->SetHeight(48);
    barra->Fill()->SetColor(QColor(0xF7, 0xF7, 0xF7));
    barra->Stroke()->SetColor(QColor(0xDD, 0xDD, 0xDD));
    barra->SetSides(Ui::Bottom);
    barra->Padding()->Set(8, 4, 8, 4);
    FMapa = new TMapView(FtabLocalizacao);
    FMapa->setObjectName("Mapa");
    FMapa->SetAlign(TAlignLayout::Client);
    // Stays hidden until AplicarMarcadores has placed the markers or chosen a centre.
    FMapa->SetVisible(false);
    const std::pair<const char*, TMapType> tipos[] = {
        {"Normal", TMapType::Normal}, {"Satélite", TMapType::Satellite}, {"Híbrido", TMapType::Hybrid}};
    int n = 0;
    for (const auto& [texto, tipo] : tipos) {
        auto* bt = new TQKSpeedButton(barra);
        bt->setObjectName("SpeedButton" + QString::number(++n));
        bt->SetText(QString::fromUtf8(texto));
        bt->SetFontSize(15);
        bt->SetAlign(TAlignLayout::Left);
        bt->SetWidth(110);
        // The type is copied into the button's handler under its own name, because a structured
        // binding cannot be captured directly in C++17.
        bt->SetOnClick([this, tipo = tipo](QObject*) { FMapa->SetMapType(tipo); });
    }
}

void TfrmCadCliente::tabLocalizacaoClick() {
    ShowInterminatedDialog(MainLayout(), "Aguarde. Carregando marcadores.");
    // Markers of the previous visit go first; otherwise each opening of the tab would add another
    // set over the old one.
    for (TMapMarker* marker : FMarkers)
        FMapa->RemoveMarker(marker);
    FMarkers.clear();
    QList<TLocalEndereco> locais;
    for (int slot = 0; slot < 4 && slot < FCliente->FEnderecos->Count(); ++slot) {
        const TEndereco& e = *FCliente->FEnderecos->getItem(slot);
        // An unedited address repeats the principal, so its marker would only cover the first one.
        // Without a street or a city there is too little to search for.
        if ((slot > 0 && !e.FAlterado) || e.FRua.isEmpty() || e.FCidade.isEmpty())
            continue;
        TLocalEndereco local;
        // Entries are skipped above, so the position in the list is not the slot. It travels along
        // so that AplicarMarcadores can store the result in the right address.
        local.Slot = slot;
        local.Titulo = Titulos[slot];
        // Empty parts keep their comma: with no complement the text reads "Rua Azul,10,,Centro"
        // and so on.
        local.Endereco =
            QStringList{e.FRua, e.FNumero, e.FComplemento, e.FBairro, e.FCidade, e.FUF, e.Pais().Nome}.join(',');
        // A position found earlier goes along and spares that address a new request.
        local.Latitude = e.FLatitude;
        local.Longitude = e.FLongitude;
        locais << local;
    }
    // The request takes the proxy of the global setting, read here on the user-interface thread.
    TNetHTTPClient configuracao;
    TNetHTTPRequest modelo(&configuracao);
    if (dmGlobal)
        dmGlobal->ConfigProxy(modelo);
    const TProxySettings proxy = configuracao.Proxy();
    const QString base = GeocodificacaoURL();
    // The worker gets copies of the list, base and proxy, so the user can go on editing the
    // customer meanwhile. The lambda is mutable because Geocodificar writes the positions into its
    // own copy of the list, which is then returned.
    Background::Run(
        this,
        [locais, base, proxy]() mutable {
            const bool ok = Geocodificar(locais, base, proxy);
            return std::make_pair(locais, ok);
        },
        [this](const std::pair<QList<TLocalEndereco>, bool>& resultado) {
            Ui::GuardEvent([&] { AplicarMarcadores(resultado.first, !resultado.second); });
        },
        [this](const QString&) { Ui::GuardEvent([&] { AplicarMarcadores({}, true); }); });
}

// Centres a map without markers: on the last known position if there is one, else on the fixed
// centre, which is replaced once the sensor reports a position.
void TfrmCadCliente::CentrarSemEndereco() {
    TLocationService& sensor = DeviceServices::Location();
    double latitude = 0;
    double longitude = 0;
    if (sensor.LastKnown(latitude, longitude)) {
        FMapa->SetLocation({latitude, longitude});
        return;
    }
    FMapa->SetLocation({TLocationService::CentroLatitude, TLocationService::CentroLongitude});
    // A wait is already pending, and a second connection would handle the same report twice.
    if (FEsperaPosicao)
        return;
    FEsperaPosicao = connect(&sensor, &TLocationService::LocationChanged, this, [this](double lat, double lng) {
        // Markers may have been placed while waiting, and the addresses take precedence over the
        // device's position.
        if (FMarkers.isEmpty())
            FMapa->SetLocation({lat, lng});
        DesligarSensor();
    });
    // Remembers whether this window started the sensor, so that DesligarSensor does not stop one
    // that was already running for someone else.
    if (!sensor.Active())
        FLigouSensor = sensor.Start();
}

// Ends the wait for a position. Clearing the connection lets CentrarSemEndereco wait again later,
// and calling this with no wait pending changes nothing.
void TfrmCadCliente::DesligarSensor() {
    disconnect(FEsperaPosicao);
    FEsperaPosicao = {};
    if (FLigouSensor)
        DeviceServices::Location().Stop();
    FLigouSensor = false;
}

// Applies whatever was found, even after a failure, so addresses placed before the failing request
// keep their position and are not asked for again.
void TfrmCadCliente::AplicarMarcadores(const QList<TLocalEndereco>& locais, bool falhou) {
    for (const TLocalEndereco& local : locais) {
        if (local.Latitude == 0)
            continue;
        // The list may have become shorter while the lookup ran; the marker is still placed, but
        // there is no address to store its position in.
        if (local.Slot < FCliente->FEnderecos->Count()) {
            TEndereco* e = FCliente->FEnderecos->getItem(local.Slot);
            e->FLatitude = local.Latitude;
            e->FLongitude = local.Longitude;
        }
        TMapMarkerDescriptor marca;
        marca.Position = {local.Latitude, local.Longitude};
        marca.Title = local.Titulo;
        marca.Snippet = local.Endereco;
        FMarkers << FMapa->AddMarker(marca);
        // The first marker sets the centre. Entries come in slot order, so this is the principal
        // address whenever it was placed.
        if (FMarkers.size() == 1)
            FMapa->SetLocation(marca.Position);
    }
    if (FMarkers.isEmpty())
        CentrarSemEndereco();
    else
        DesligarSensor();
    HideInterminatedDialog();
    // On failure the map is not brought forward; the markers and centre set above stay in place
    // for a later visit.
    if (falhou) {
        MessageBoxSys("Erro ao buscar o endereço.", TMsgDlgType::mtError, mbOK);
        return;
    }
    FMapa->SetZoom(10);
    // The lookup may end after the user has moved to another tab, and the map must not appear over
    // that one.
    FMapa->SetVisible(FtabCliente->ActiveTab() == FtabLocalizacao);
    FMapa->BringToFront();
}
