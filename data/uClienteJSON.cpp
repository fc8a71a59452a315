// The customer document, written with the general JSON model.

#include "data/uCliente.h"
#include "library/fmx/JSON.h"
#include "platform/text/DateText.h"
#include "platform/text/DayNumber.h"

namespace {

// One entry of ENDERECOS. The country goes as its code, without the name, and the caller owns the
// result.
std::unique_ptr<TJSONObject> EnderecoJSON(const TEndereco &endereco) {
  auto json = std::make_unique<TJSONObject>();
  // An address holds no customer code of its own, so a fixed 0 is written.
  json->put("CODCLI_EN", 0);
  json->put("TIPO_EN", endereco.FTipo);
  json->put("BAIRRO_EN", endereco.FBairro);
  json->put("CIDADE_EN", endereco.FCidade);
  json->put("CEP_EN", endereco.FCEP);
  json->put("UF_EN", endereco.FUF);
  json->put("PAIS_EN", endereco.Pais().Codigo);
  json->put("NUMERO_EN", endereco.FNumero);
  json->put("COMPL_EN", endereco.FComplemento);
  json->put("RUA_EN", endereco.FRua);
  return json;
}

// One entry of CONTATOS; department and social network go as codes, and the invoice flag as "S" or
// "N".
std::unique_ptr<TJSONObject> ContatoJSON(const TContato &contato) {
  auto json = std::make_unique<TJSONObject>();
  json->put("CONTATO_CO", contato.FContato);
  json->put("DEPTO_CO", contato.Departamento().Codigo);
  json->put("EMAIL_CO", contato.FEmail);
  json->put("TELEFONE_CO", contato.FFone);
  json->put("REDE_SOCIAL_CO", contato.RedeSocial().Codigo);
  json->put("PERFIL_REDE_SOCIAL_CO", contato.FPerfil);
  json->put("ENVIA_NFE_CO", contato.FEnviarNf ? "S" : "N");
  return json;
}

} // namespace

// Writes the plain fields first, then the main address as members of the customer itself, and last
// the other addresses and the contacts as arrays.
QString TCliente::toJSON() const {
  TJSONObject json;
  json.put("CODIGO", FCodigo);
  json.put("COD_CL", FCodigoFabrica);
  json.put("NOME_CL", FNome);
  json.put("FANTAS_CL", FFantasia);
  // The settings are passed explicitly so that the text does not depend on the device's locale: 5
  // March gives "05/03/" and the year.
  json.put("DTFUND_CL", FormatDateTime("dd/mm/yyyy", FDataFundacao,
                                       TFormatSettings::Brazilian()));
  json.put("CGC_CL", FCNPJ);
  json.put("INSC_CL", FIE);
  json.put("MARCA_CL", FMarca);
  json.put("REGIME_TRIBUTARIO_CL", FRegimeTributario);
  json.put("FONE_CL", FFone);
  json.put("FAX_CL", FFax);
  json.put("TIPO_CL", FTipo);
  json.put("GRUPO_CL", FGrupo);
  json.put("REGIAO_CL", FRegiao);
  json.put("INSCSUF_CL", FSuframaInscricao);
  // An invalid date has no start of day to convert, so the zero date takes its place.
  const QDate validade =
      FSuframaValidade.isValid() ? FSuframaValidade : DayNumber::ZeroDate();
  // Unlike the foundation date above, this one travels as a day number, not as text.
  json.put("DTVALID_SUFRAMA_CL",
           DayNumber::FromDateTime(validade.startOfDay()));
  json.put("HPAGE_CL", FHomepage);
  json.put("EMAIL_CL", FEmail);
  json.put("OBSREPRES_CL", FObsRepres);
  // A fixed value: neither FBloq nor FBloqueado is consulted.
  json.put("BLOQ_CL", "R");
  json.put("REPRES_CL", FRepresentante);
  json.put("PREPOS_CL", FPreposto);
  json.put("CELULAR_CL", FCelular);
  // The first "00" address supplies these members. Without one, as after Limpar, they are absent
  // from the document.
  for (const auto &endereco : *FEnderecos) {
    if (endereco->FTipo != "00")
      continue;
    json.put("RUA_CL", endereco->FRua);
    json.put("CIDADE_CL", endereco->FCidade);
    json.put("BAIRRO_CL", endereco->FBairro);
    json.put("CEP_CL", endereco->FCEP);
    json.put("UF_CL", endereco->FUF);
    json.put("PAIS_CL", endereco->Pais().Codigo);
    json.put("ENDER_NUMERO_CL", endereco->FNumero);
    json.put("ENDER_COMPL_CL", endereco->FComplemento);
    break;
  }
  // With two or more addresses the array is written even if it stays empty; with fewer the member
  // is left out.
  if (FEnderecos->Count() > 1) {
    // Only the other addresses the user changed travel; the form edits at most
    // four.
    auto enderecos = std::make_unique<TJSONArray>();
    // The limit counts positions in the list, not entries written, and the main address uses one
    // of them. The four made at construction all fit; a fifth is not looked at.
    for (int i = 0; i < std::min(4, FEnderecos->Count()); ++i) {
      const TEndereco &endereco = *FEnderecos->getItem(i);
      if (endereco.FTipo != "00" && endereco.FAlterado)
        enderecos->put(EnderecoJSON(endereco));
    }
    json.put("ENDERECOS", std::move(enderecos));
  }
  // Contacts have no changed flag, so all of them are sent; without contacts the member is left
  // out.
  if (FContatos->Count() > 0) {
    auto contatos = std::make_unique<TJSONArray>();
    for (const auto &contato : *FContatos)
      contatos->put(ContatoJSON(*contato));
    json.put("CONTATOS", std::move(contatos));
  }
  return json.toString();
}
