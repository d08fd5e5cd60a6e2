/*
 * Turns the parsed dialogos.json into configuration structs and applies the rules that a table of
 * fields cannot express. The `Registro` tables pair JSON keys with members and tell required keys
 * from those that may be absent, while the `Leitor` functions read the small types written as
 * plain arrays. Each `ler_json` runs that declared reading, and the two that cover the file dialog
 * then call `verificar` on its row heights. `carregar_config` joins the steps: load the file, read
 * and check it, then shift the file dialog sideways onto the driver's grid. The shift comes last
 * because it needs a valid configuration.
 */
#include "core/dialogos/config.hpp"

#include <tuple>
#include <utility>

#include "base/json.hpp"
#include "core/paleta.hpp"
#include "recursos/json.hpp"

namespace dg = engine::core::dialogos;

// `foco_selecao` has to stay the last entry: the array form may end before it, so a required key
// placed after it could no longer be reached by a shorter array.
template <>
struct engine::json::Registro<dg::Cores> {
  using R = dg::Cores;
  static constexpr std::string_view nome = "Cores";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("linha", &R::linha), obrigatorio("fundo", &R::fundo),
      obrigatorio("titulo", &R::titulo), obrigatorio("texto_titulo", &R::texto_titulo),
      obrigatorio("caixa_sistema", &R::caixa_sistema), obrigatorio("texto", &R::texto),
      obrigatorio("claro", &R::claro), obrigatorio("escuro", &R::escuro),
      obrigatorio("botao", &R::botao), obrigatorio("campo", &R::campo),
      obrigatorio("selecao", &R::selecao), obrigatorio("texto_selecao", &R::texto_selecao),
      obrigatorio("desabilitado", &R::desabilitado), obrigatorio("moldura", &R::moldura),
      obrigatorio("icone", &R::icone), obrigatorio("icone_informacao", &R::icone_informacao),
      obrigatorio("pasta", &R::pasta),
      // Defaulted rather than optional, so that the array form may stop before it.
      padrao("foco_selecao", &R::foco_selecao));
};

template <>
struct engine::json::Registro<dg::EstiloCaixa> {
  using R = dg::EstiloCaixa;
  static constexpr std::string_view nome = "EstiloCaixa";
  static constexpr auto campos = std::make_tuple(obrigatorio("borda", &R::borda),
                                                 obrigatorio("margem_titulo", &R::margem_titulo),
                                                 padrao("centro", &R::centro));
};

// `titulo_quit` is the one key here that may be missing. Its member is an optional, so a missing
// title stays distinct from an empty one.
template <>
struct engine::json::Registro<dg::ConfigCaixaMensagem> {
  using R = dg::ConfigCaixaMensagem;
  static constexpr std::string_view nome = "ConfigCaixaMensagem";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("fontes", &R::fontes), obrigatorio("estilos", &R::estilos),
      obrigatorio("altura_titulo", &R::altura_titulo), obrigatorio("icone_x", &R::icone_x),
      obrigatorio("icone_abaixo_titulo", &R::icone_abaixo_titulo),
      obrigatorio("lado_icone", &R::lado_icone), obrigatorio("texto_x", &R::texto_x),
      obrigatorio("margem_direita", &R::margem_direita),
      obrigatorio("altura_linha", &R::altura_linha), obrigatorio("folga_botoes", &R::folga_botoes),
      obrigatorio("margem_baixo", &R::margem_baixo), obrigatorio("botao", &R::botao),
      obrigatorio("grupos_botoes", &R::grupos_botoes), obrigatorio("titulo_load", &R::titulo_load),
      obrigatorio("pergunta_load", &R::pergunta_load), opcional("titulo_quit", &R::titulo_quit),
      obrigatorio("titulo_mensagem", &R::titulo_mensagem), obrigatorio("salvo", &R::salvo),
      obrigatorio("sim", &R::sim), obrigatorio("nao", &R::nao),
      obrigatorio("cancelar", &R::cancelar), obrigatorio("ok", &R::ok),
      obrigatorio("padrao_load", &R::padrao_load));
};

// The reading alone accepts a height of 0 for `tipo_altura_item` or `unidades_altura_item`;
// `ConfigDialogoArquivo::verificar` is what refuses it later.
template <>
struct engine::json::Registro<dg::ControlesArquivo> {
  using R = dg::ControlesArquivo;
  static constexpr std::string_view nome = "ControlesArquivo";
  static constexpr auto campos = std::make_tuple(
      padrao("tipo_altura_item", &R::tipo_altura_item), padrao("tipo_visiveis", &R::tipo_visiveis),
      padrao("unidades_altura_item", &R::unidades_altura_item),
      padrao("unidades_visiveis", &R::unidades_visiveis),
      padrao("unidade_icone", &R::unidade_icone), padrao("unidade_texto", &R::unidade_texto),
      padrao("unidade_icone_fechada", &R::unidade_icone_fechada),
      padrao("unidade_texto_fechada", &R::unidade_texto_fechada),
      padrao("icones_unidade", &R::icones_unidade), padrao("limite_nome", &R::limite_nome),
      padrao("repeticao_ms", &R::repeticao_ms), padrao("linhas_roda", &R::linhas_roda));
};

// A new member holding an absolute x must be added here and also to `mover_x`, or it stays behind
// when the dialog is aligned. A new row height likewise belongs in `verificar`.
template <>
struct engine::json::Registro<dg::ConfigDialogoArquivo> {
  using R = dg::ConfigDialogoArquivo;
  static constexpr std::string_view nome = "ConfigDialogoArquivo";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("fontes", &R::fontes), obrigatorio("externo", &R::externo),
      obrigatorio("moldura", &R::moldura), obrigatorio("altura_titulo", &R::altura_titulo),
      obrigatorio("titulo_abrir", &R::titulo_abrir),
      obrigatorio("titulo_salvar", &R::titulo_salvar), obrigatorio("campo", &R::campo),
      obrigatorio("lista", &R::lista), obrigatorio("pastas", &R::pastas),
      obrigatorio("tipo", &R::tipo), obrigatorio("unidades", &R::unidades),
      obrigatorio("ok", &R::ok), obrigatorio("cancelar", &R::cancelar),
      obrigatorio("largura_rolagem", &R::largura_rolagem),
      obrigatorio("altura_item", &R::altura_item),
      obrigatorio("altura_item_pasta", &R::altura_item_pasta),
      obrigatorio("rotulos_abrir", &R::rotulos_abrir),
      obrigatorio("rotulos_salvar", &R::rotulos_salvar), obrigatorio("texto_tipo", &R::texto_tipo),
      obrigatorio("texto_unidade", &R::texto_unidade), obrigatorio("texto_ok", &R::texto_ok),
      obrigatorio("texto_cancelar", &R::texto_cancelar),
      obrigatorio("somente_leitura", &R::somente_leitura),
      obrigatorio("campo_inicial", &R::campo_inicial), obrigatorio("caminho", &R::caminho),
      obrigatorio("recuo_pasta", &R::recuo_pasta), obrigatorio("texto_pasta", &R::texto_pasta),
      padrao("controles", &R::controles));
};

template <>
struct engine::json::Registro<dg::ConfigDialogos> {
  using R = dg::ConfigDialogos;
  static constexpr std::string_view nome = "ConfigDialogos";
  static constexpr auto campos = std::make_tuple(
      padrao("topo_na_tela", &R::topo_na_tela), obrigatorio("fontes_titulo", &R::fontes_titulo),
      obrigatorio("cores", &R::cores), obrigatorio("caixa_mensagem", &R::caixa_mensagem),
      obrigatorio("arquivo", &R::arquivo));
};

namespace engine::json {

// The order is fixed as x, y, width, height: [10, 20, 100, 50] is a rectangle at (10, 20) whose
// right edge, 110, is worked out when drawing. A reading error is handed on unchanged.
Leitura<dg::Area> Leitor<dg::Area>::ler(const Json& valor) {
  auto a = ler_com_caminho<std::array<std::int16_t, 4>>(valor);
  if (!a) return std::unexpected(std::move(a).error());
  return dg::Area{(*a)[0], (*a)[1], (*a)[2], (*a)[3]};
}

Leitura<dg::Ponto> Leitor<dg::Ponto>::ler(const Json& valor) {
  auto a = ler_com_caminho<std::array<std::int16_t, 2>>(valor);
  if (!a) return std::unexpected(std::move(a).error());
  return dg::Ponto{(*a)[0], (*a)[1]};
}

// The second element is read as a `Ponto` in its own array form, so a label looks like ["Nome",
// [12, 8]].
Leitura<dg::Rotulo> Leitor<dg::Rotulo>::ler(const Json& valor) {
  auto a = ler_com_caminho<std::pair<std::string, dg::Ponto>>(valor);
  if (!a) return std::unexpected(std::move(a).error());
  return dg::Rotulo{std::move(a->first), a->second};
}

// Reads a mixed array such as [2, 150, [0, 80]]: two buttons, a row 150 wide, slots starting at 0
// and 80.
Leitura<dg::GrupoBotoes> Leitor<dg::GrupoBotoes>::ler(const Json& valor) {
  auto a =
      ler_com_caminho<std::tuple<std::uint64_t, std::int16_t, std::vector<std::int16_t>>>(valor);
  if (!a) return std::unexpected(std::move(a).error());
  return dg::GrupoBotoes{std::get<0>(*a), std::get<1>(*a), std::move(std::get<2>(*a))};
}

}  // namespace engine::json

namespace engine::core::dialogos {

namespace {

// Keeps the low 16 bits: 32768 becomes -32768 and 65535 becomes -1. Going through the unsigned
// type makes the wrap explicit.
std::int16_t s16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

// Adds in 64 bits and wraps only on storing, so 32767 moved by 1 gives -32768.
void mover(std::int16_t& x, std::int16_t dx) {
  x = s16(std::int64_t{x} + dx);
}

}  // namespace

Resultado<Cores> Cores::ler_json(const json::Json& valor) {
  return json::ler<Cores>(valor);
}

Resultado<EstiloCaixa> EstiloCaixa::ler_json(const json::Json& valor) {
  return json::ler<EstiloCaixa>(valor);
}

Resultado<ConfigCaixaMensagem> ConfigCaixaMensagem::ler_json(const json::Json& valor) {
  return json::ler<ConfigCaixaMensagem>(valor);
}

Resultado<ControlesArquivo> ControlesArquivo::ler_json(const json::Json& valor) {
  return json::ler<ControlesArquivo>(valor);
}

// Stops at the first bad height, in table order, so one message is given even if several are
// wrong. With `onde` "arquivo." and a zero type row, the error reads
// "arquivo.controles.tipo_altura_item must be at least 1".
Resultado<void> ConfigDialogoArquivo::verificar(std::string_view onde) const {
  const std::pair<std::string_view, std::int16_t> alturas[] = {
      {"altura_item", altura_item},
      {"altura_item_pasta", altura_item_pasta},
      {"controles.tipo_altura_item", controles.tipo_altura_item},
      {"controles.unidades_altura_item", controles.unidades_altura_item},
  };
  for (const auto& [nome, valor] : alturas)
    if (valor < 1) return falha("{}{} must be at least 1", onde, nome);
  return {};
}

Resultado<ConfigDialogoArquivo> ConfigDialogoArquivo::ler_json(const json::Json& valor) {
  auto r = json::ler<ConfigDialogoArquivo>(valor);
  if (!r) return r;
  // The prefix is empty because this struct is the root of the JSON being read. The error is
  // wrapped again because a `Resultado<void>` is not the type returned here.
  if (auto v = r->verificar(""); !v) return falha(std::move(v.error()));
  return r;
}

// Shifts absolute positions only. Values measured from another edge, such as `moldura`,
// `recuo_pasta` and the icon offsets in `controles`, must stay as they are or they would move
// twice.
void ConfigDialogoArquivo::mover_x(std::int16_t dx) {
  for (Area* a : {&externo, &campo, &lista, &pastas, &tipo, &unidades, &ok, &cancelar})
    mover(a->x, dx);
  mover(caminho.x, dx);
  mover(somente_leitura.ponto.x, dx);
  // Both label sets move, since the same configuration serves the open and the save dialog.
  for (auto* rotulos : {&rotulos_abrir, &rotulos_salvar})
    for (Rotulo& r : *rotulos) mover(r.ponto.x, dx);
}

Resultado<ConfigDialogos> ConfigDialogos::ler_json(const json::Json& valor) {
  auto r = json::ler<ConfigDialogos>(valor);
  if (!r) return r;
  // The declared reading of the nested `arquivo` does not include the height checks, so they are
  // made here, with the prefix that gives the field's full path.
  if (auto v = r->arquivo.verificar("arquivo."); !v) return falha(std::move(v.error()));
  return r;
}

Resultado<ConfigDialogos> carregar_config(const recursos::Recursos& recursos) {
  auto dado = recursos.carregar_json(ARQUIVO_DIALOGOS);
  if (!dado) return falha(std::move(dado.error()));
  auto config = ConfigDialogos::ler_json(dado->valor);
  // The description goes in front so that the message tells which data failed to read.
  if (!config) return falha("{}: {}", dado->descricao, config.error());
  // Without a resolution file there is no grid to align to, and the positions stay exactly as
  // written.
  if (!recursos.existe_dado(paleta::ARQUIVO_RESOLUCAO)) return config;
  auto resolucao = paleta::ConfigResolucao::carregar(recursos);
  if (!resolucao) return falha(std::move(resolucao.error()));
  auto perfil = paleta::ConfigResolucao::perfil(*resolucao, std::nullopt);
  if (!perfil) return falha(std::move(perfil.error()));
  // Only the outer frame's x is aligned; everything else moves by the same difference, which keeps
  // the spacing inside the dialog. If 100 aligns to 96, the shift is -4 and a field at 112 goes to
  // 108, whatever the grid would have made of 112 itself.
  const std::int16_t x = config->arquivo.externo.x;
  const std::int16_t alinhado = s16(perfil->alinhar_x(x));
  config->arquivo.mover_x(s16(std::int64_t{alinhado} - x));
  return config;
}

}  // namespace engine::core::dialogos
