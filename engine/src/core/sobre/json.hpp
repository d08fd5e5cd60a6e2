/*
 * Ties the JSON keys of three settings records to the struct members they fill, for the generic
 * reader. ConfigSobre and ConfigStatus each hold a MolduraDialogo, whose own list serves the
 * nested part. Code that has the generic reader read one of them needs this header in view first,
 * because a specialisation has to be declared before the use that would instantiate it. Many files
 * may include the lists, since static constexpr members are implicitly inline.
 */
#pragma once
// The field lists of the about box's and status window's records, for every file that reads them
// inside a larger record: one declaration, so the generic reader has one body for them.

#include <string_view>
#include <tuple>

#include "base/json.hpp"
#include "core/sobre/config.hpp"

template <>
struct engine::json::Registro<engine::core::sobre::MolduraDialogo> {
  using R = engine::core::sobre::MolduraDialogo;
  static constexpr std::string_view nome = "MolduraDialogo";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("cor", &R::cor), obrigatorio("espessura", &R::espessura));
};

template <>
struct engine::json::Registro<engine::core::sobre::ConfigSobre> {
  using R = engine::core::sobre::ConfigSobre;
  static constexpr std::string_view nome = "ConfigSobre";
  // All nine are required, the nested frame included: a box without extra rings writes espessura 0
  // instead of leaving moldura out.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("janela", &R::janela), obrigatorio("objeto_figura", &R::objeto_figura),
      obrigatorio("lista", &R::lista), obrigatorio("fonte", &R::fonte),
      obrigatorio("espera_figura_ms", &R::espera_figura_ms),
      obrigatorio("ms_por_passo", &R::ms_por_passo),
      obrigatorio("passos_para_fechar", &R::passos_para_fechar), obrigatorio("ajuste", &R::ajuste),
      obrigatorio("moldura", &R::moldura));
};

// `cor_fundo_janela` is defaulted rather than optional so that the array form may leave it off.
template <>
struct engine::json::Registro<engine::core::sobre::ConfigStatus> {
  using R = engine::core::sobre::ConfigStatus;
  static constexpr std::string_view nome = "ConfigStatus";
  // cor_fundo_janela has to stay last, as a required field after it would stop the array form from
  // ending early. The limits of 8 and 4 names are not checked here but in ConfigStatus::verificar.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("janela", &R::janela), obrigatorio("fonte", &R::fonte),
      obrigatorio("objetos_colonia", &R::objetos_colonia),
      obrigatorio("objetos_universo", &R::objetos_universo),
      obrigatorio("formato_universo", &R::formato_universo),
      obrigatorio("tipo_com_universo", &R::tipo_com_universo), obrigatorio("lista", &R::lista),
      obrigatorio("indice_na", &R::indice_na), obrigatorio("indices_titulo", &R::indices_titulo),
      obrigatorio("tipo_experimental", &R::tipo_experimental),
      obrigatorio("indices_experimental", &R::indices_experimental),
      obrigatorio("lista_tipos", &R::lista_tipos), obrigatorio("objeto_titulo", &R::objeto_titulo),
      obrigatorio("objeto_pontos", &R::objeto_pontos),
      obrigatorio("formato_pontos", &R::formato_pontos),
      obrigatorio("objeto_continuar", &R::objeto_continuar),
      obrigatorio("lista_continuar", &R::lista_continuar),
      obrigatorio("indice_continuar", &R::indice_continuar), obrigatorio("ajuste", &R::ajuste),
      obrigatorio("moldura", &R::moldura), padrao("cor_fundo_janela", &R::cor_fundo_janela));
};
