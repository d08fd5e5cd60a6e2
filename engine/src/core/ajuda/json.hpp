/*
 * Tells the JSON reader how the help's records are laid out: each Registro specialization pairs a
 * record's name with a tuple that ties JSON keys to member pointers. That tuple is the record's
 * whole field list, and its order counts as well as its keys, because the array form goes by
 * position. Small records come first and are gathered by larger ones, ending in ConfigAjuda for
 * one data file and ConfigAjudaContexto for the other. Code that reads one of these types must see
 * its specialization first, since C++ wants an explicit specialization declared before any use
 * that would instantiate the template.
 */
#pragma once
// The field lists of the help's data-file records (ajuda.json and ajuda_contexto.json), declared
// once for every file that reads them. Optional fields are declared as defaulted optionals, so
// that the array form may leave them off at its end.

#include <array>
#include <string>
#include <string_view>
#include <tuple>

#include "base/json.hpp"
#include "core/ajuda/acoes_json.hpp"
#include "core/ajuda/config.hpp"
#include "core/ajuda/contexto.hpp"
#include "core/menu_sistema/json.hpp"

// The one type here read by a function instead of a field list: it stands for a single JSON value,
// so it has no keys to declare.
template <>
struct engine::json::Leitor<engine::core::ajuda::Usize> {
  // Declared only. A member of a full specialization is an ordinary function, so its body belongs
  // in exactly one source file; defining it here without `inline` would break the link once two
  // files include the header.
  static Leitura<engine::core::ajuda::Usize> ler(const Json& valor);
  static std::string esperado() { return "usize"; }
};

// Both fields are required, although ConfigAjuda declares `posicao_padrao` itself as optional: the
// position may be left out as a whole, but not half given.
template <>
struct engine::json::Registro<engine::core::ajuda::PosicaoAjuda> {
  using R = engine::core::ajuda::PosicaoAjuda;
  static constexpr std::string_view nome = "PosicaoAjuda";
  // The string is the key in the data and the member pointer is where the value lands. Renaming a
  // member breaks the build here, while changing a string compiles and silently changes the
  // accepted data format.
  static constexpr auto campos = std::make_tuple(obrigatorio("divisor_x", &R::divisor_x),
                                                 obrigatorio("margem_direita", &R::margem_direita));
};

// With two required fields the array form is a pair, text first and then `x`; swapping the two
// lines would swap their meaning in such data.
template <>
struct engine::json::Registro<engine::core::ajuda::ItemMenuAjuda> {
  using R = engine::core::ajuda::ItemMenuAjuda;
  static constexpr std::string_view nome = "ItemMenuAjuda";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("texto", &R::texto), obrigatorio("x", &R::x));
};

// Not to be confused with the record of the same name in `ajuda_ui` further down, which has other
// fields; the namespace alone keeps the two specializations apart.
template <>
struct engine::json::Registro<engine::core::ajuda::BotaoAjuda> {
  using R = engine::core::ajuda::BotaoAjuda;
  static constexpr std::string_view nome = "BotaoAjuda";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("texto", &R::texto), obrigatorio("acao", &R::acao));
};

// One row of the table that fonte_do_numero searches: `meios_pontos` and `negrito` are matched
// against the help file's font, and `fonte` is the game font index it returns. The order of rows
// in the data matters, because the earlier one wins when two sizes are equally near.
template <>
struct engine::json::Registro<engine::core::ajuda::MapaFonte> {
  using R = engine::core::ajuda::MapaFonte;
  static constexpr std::string_view nome = "MapaFonte";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("meios_pontos", &R::meios_pontos),
                      obrigatorio("negrito", &R::negrito), obrigatorio("fonte", &R::fonte));
};

// Every colour is required, so a new one added here makes existing data files incomplete until
// they supply it. In the array form a new colour also has to go at the end, or the ones after it
// shift by a place.
template <>
struct engine::json::Registro<engine::core::ajuda::CoresAjuda> {
  using R = engine::core::ajuda::CoresAjuda;
  static constexpr std::string_view nome = "CoresAjuda";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("linha", &R::linha), obrigatorio("moldura", &R::moldura),
      obrigatorio("titulo", &R::titulo), obrigatorio("texto_titulo", &R::texto_titulo),
      obrigatorio("menu", &R::menu), obrigatorio("texto_menu", &R::texto_menu),
      obrigatorio("botao", &R::botao), obrigatorio("relevo_claro", &R::relevo_claro),
      obrigatorio("relevo_escuro", &R::relevo_escuro),
      obrigatorio("fundo_botoes", &R::fundo_botoes), obrigatorio("fundo", &R::fundo),
      obrigatorio("texto", &R::texto), obrigatorio("salto", &R::salto),
      obrigatorio("trilho", &R::trilho));
};

template <>
struct engine::json::Registro<engine::core::ajuda::MenuAjuda> {
  using R = engine::core::ajuda::MenuAjuda;
  static constexpr std::string_view nome = "MenuAjuda";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("destaque", &R::destaque), obrigatorio("largura", &R::largura),
                      obrigatorio("itens", &R::itens));
};

// All fields are required. Several keys differ only by a prefix or suffix, such as
// `botao_cancelar` and `cancelar`, or `rotulo_topicos` and `rotulo_topicos_em`; they are separate
// members, so check the pairing of key and pointer when editing.
template <>
struct engine::json::Registro<engine::core::ajuda::GeometriaBusca> {
  using R = engine::core::ajuda::GeometriaBusca;
  static constexpr std::string_view nome = "GeometriaBusca";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("externo", &R::externo), obrigatorio("titulo", &R::titulo),
      obrigatorio("rotulo_palavra", &R::rotulo_palavra),
      obrigatorio("rotulo_palavra_em", &R::rotulo_palavra_em),
      obrigatorio("altura_rotulo", &R::altura_rotulo), obrigatorio("caixa_texto", &R::caixa_texto),
      obrigatorio("lista_palavras", &R::lista_palavras),
      obrigatorio("botao_cancelar", &R::botao_cancelar),
      obrigatorio("botao_mostrar", &R::botao_mostrar), obrigatorio("botao_ir", &R::botao_ir),
      obrigatorio("separador", &R::separador), obrigatorio("rotulo_topicos", &R::rotulo_topicos),
      obrigatorio("rotulo_topicos_em", &R::rotulo_topicos_em),
      obrigatorio("lista_topicos", &R::lista_topicos), obrigatorio("cancelar", &R::cancelar),
      obrigatorio("fechar", &R::fechar), obrigatorio("mostrar", &R::mostrar),
      obrigatorio("ir", &R::ir));
};

// The two optional fields stand between required ones. An array can only leave off its end, so in
// that form their places must still be filled to reach `titulo` and `maximo`; the form with keys
// can simply omit them.
template <>
struct engine::json::Registro<engine::core::ajuda::GeometriaHistorico> {
  using R = engine::core::ajuda::GeometriaHistorico;
  static constexpr std::string_view nome = "GeometriaHistorico";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("externo", &R::externo), padrao("divisor_tela", &R::divisor_tela),
                      padrao("topo_do_visor_na_tela", &R::topo_do_visor_na_tela),
                      obrigatorio("titulo", &R::titulo), obrigatorio("maximo", &R::maximo));
};

// All six fields are required, and `popup` is in turn required by ConfigJanelasAjuda, so a data
// file that gives `janelas` has to give this record in full.
template <>
struct engine::json::Registro<engine::core::ajuda::GeometriaPopup> {
  using R = engine::core::ajuda::GeometriaPopup;
  static constexpr std::string_view nome = "GeometriaPopup";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("largura", &R::largura), obrigatorio("borda", &R::borda),
      obrigatorio("sombra", &R::sombra), obrigatorio("margem", &R::margem),
      obrigatorio("abaixo_do_ponto", &R::abaixo_do_ponto), obrigatorio("tela", &R::tela));
};

// A separate palette from CoresAjuda, though keys such as `linha`, `fundo` and `texto` occur in
// both. The values are not shared: changing one palette in the data leaves the other as it was.
template <>
struct engine::json::Registro<engine::core::ajuda::CoresJanelas> {
  using R = engine::core::ajuda::CoresJanelas;
  static constexpr std::string_view nome = "CoresJanelas";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("linha", &R::linha), obrigatorio("selecao", &R::selecao),
      obrigatorio("texto_selecao", &R::texto_selecao), obrigatorio("sombra_menu", &R::sombra_menu),
      obrigatorio("face", &R::face), obrigatorio("luz", &R::luz), obrigatorio("sombra", &R::sombra),
      obrigatorio("fundo", &R::fundo), obrigatorio("texto", &R::texto),
      obrigatorio("borda_dialogo", &R::borda_dialogo),
      obrigatorio("titulo_inativo", &R::titulo_inativo),
      obrigatorio("texto_titulo_inativo", &R::texto_titulo_inativo), obrigatorio("foco", &R::foco));
};

// Nothing inside is optional, but the record as a whole is, through `janelas` in ConfigAjuda. Code
// that uses it therefore has to deal with the entire group being absent, not with single gaps.
template <>
struct engine::json::Registro<engine::core::ajuda::ConfigJanelasAjuda> {
  using R = engine::core::ajuda::ConfigJanelasAjuda;
  static constexpr std::string_view nome = "ConfigJanelasAjuda";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("fonte_menu", &R::fonte_menu), obrigatorio("fonte_dialogo", &R::fonte_dialogo),
      obrigatorio("altura_item_menu", &R::altura_item_menu),
      obrigatorio("altura_separador", &R::altura_separador),
      obrigatorio("x_texto_menu", &R::x_texto_menu), obrigatorio("menus", &R::menus),
      obrigatorio("busca", &R::busca), obrigatorio("historico", &R::historico),
      obrigatorio("popup", &R::popup), obrigatorio("altura_item_lista", &R::altura_item_lista),
      obrigatorio("recuo_texto_lista", &R::recuo_texto_lista),
      obrigatorio("largura_barra_lista", &R::largura_barra_lista), obrigatorio("cores", &R::cores));
};

// The optional fields come last, so the array form may hold four, five or six entries. With five,
// the fifth is `sombra_menu`; `fase_pontilhado` cannot be given by position without it.
template <>
struct engine::json::Registro<engine::core::ajuda::ConfigJanelaAjuda> {
  using R = engine::core::ajuda::ConfigJanelaAjuda;
  static constexpr std::string_view nome = "ConfigJanelaAjuda";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("tamanho_minimo", &R::tamanho_minimo), obrigatorio("itens", &R::itens),
      obrigatorio("largura_menu", &R::largura_menu),
      obrigatorio("coluna_atalho", &R::coluna_atalho), padrao("sombra_menu", &R::sombra_menu),
      padrao("fase_pontilhado", &R::fase_pontilhado));
};

// The layout code in linhas.cpp depends on some of these values: `passo_tab` spaces the tabs
// beyond a paragraph's own stops, `fontes` maps help fonts to game fonts, and `fonte_padrao` is
// the fallback when that map is empty or has no row of the right weight.
template <>
struct engine::json::Registro<engine::core::ajuda::ConfigAjuda> {
  using R = engine::core::ajuda::ConfigAjuda;
  static constexpr std::string_view nome = "ConfigAjuda";
  // Of the 24 fields, `posicao_padrao`, `janelas` and `janela` are optional. Only the last two can
  // be dropped from an array, which then ends after `cores` with 22 entries; `posicao_padrao` is
  // fourth and keeps its place. A new optional field belongs after `janela`, so that existing
  // arrays keep their meaning.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("arquivo", &R::arquivo), obrigatorio("titulo", &R::titulo),
      obrigatorio("externo", &R::externo), padrao("posicao_padrao", &R::posicao_padrao),
      obrigatorio("espessura_moldura", &R::espessura_moldura),
      obrigatorio("altura_titulo", &R::altura_titulo), obrigatorio("altura_menu", &R::altura_menu),
      obrigatorio("altura_botoes", &R::altura_botoes),
      obrigatorio("largura_botao", &R::largura_botao),
      obrigatorio("topo_texto_botao", &R::topo_texto_botao), obrigatorio("menu", &R::menu),
      obrigatorio("botoes", &R::botoes), obrigatorio("margem_texto", &R::margem_texto),
      obrigatorio("passo_tab", &R::passo_tab), obrigatorio("largura_barra", &R::largura_barra),
      obrigatorio("passo_rolagem", &R::passo_rolagem),
      obrigatorio("fonte_sistema", &R::fonte_sistema),
      obrigatorio("fonte_botoes", &R::fonte_botoes), obrigatorio("fonte_padrao", &R::fonte_padrao),
      obrigatorio("fontes", &R::fontes), obrigatorio("contexto_indice", &R::contexto_indice),
      obrigatorio("cores", &R::cores), padrao("janelas", &R::janelas),
      padrao("janela", &R::janela));
};

// ajuda_contexto.json

template <>
struct engine::json::Registro<engine::core::ajuda::ConfigCursores> {
  using R = engine::core::ajuda::ConfigCursores;
  // The name repeats the C++ type by hand, here as in the other records, so renaming the type does
  // not update this string.
  static constexpr std::string_view nome = "ConfigCursores";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("executavel", &R::executavel), obrigatorio("ajuda", &R::ajuda),
                      obrigatorio("ferramentas", &R::ferramentas));
};

// `shift` is optional and last, so a key without it can be written as an array of one entry.
template <>
struct engine::json::Registro<engine::core::ajuda_ui::Tecla> {
  using R = engine::core::ajuda_ui::Tecla;
  static constexpr std::string_view nome = "Tecla";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("tecla", &R::tecla), padrao("shift", &R::shift));
};

// The `ajuda_ui` type, keyed by object and context. `licao` may be absent, and since it is last an
// array of two entries is complete.
template <>
struct engine::json::Registro<engine::core::ajuda_ui::BotaoAjuda> {
  using R = engine::core::ajuda_ui::BotaoAjuda;
  static constexpr std::string_view nome = "BotaoAjuda";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("objeto", &R::objeto), obrigatorio("contexto", &R::contexto),
                      padrao("licao", &R::licao));
};

// All sixteen fields are required, including the lists: data with nothing to put in one still has
// to name it. In the array form each one also holds the place of those after it.
template <>
struct engine::json::Registro<engine::core::ajuda::ConfigAjudaContexto> {
  using R = engine::core::ajuda::ConfigAjudaContexto;
  static constexpr std::string_view nome = "ConfigAjudaContexto";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("faixa_mapa", &R::faixa_mapa), obrigatorio("faixa_quintal", &R::faixa_quintal),
      obrigatorio("cursores", &R::cursores), obrigatorio("botoes_ajuda", &R::botoes_ajuda),
      obrigatorio("botoes_janela", &R::botoes_janela), obrigatorio("janelas", &R::janelas),
      obrigatorio("objetos_proprios", &R::objetos_proprios),
      obrigatorio("deslocados", &R::deslocados), obrigatorio("marcadores", &R::marcadores),
      obrigatorio("contexto_marcadores", &R::contexto_marcadores),
      obrigatorio("botoes_usuario", &R::botoes_usuario),
      obrigatorio("contexto_funcao", &R::contexto_funcao),
      obrigatorio("contexto_indice", &R::contexto_indice),
      obrigatorio("tecla_indice", &R::tecla_indice),
      obrigatorio("teclas_alternar", &R::teclas_alternar),
      obrigatorio("teclas_sair", &R::teclas_sair));
};
