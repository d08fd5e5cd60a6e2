/*
 * Describes to the JSON reader how each yard table maps onto its struct, then reads and checks the
 * whole set. Every Registro specialization pairs JSON keys with member pointers, and the ler_json
 * functions hand the work to json::ler, which uses those lists. carregar_tabelas is the entry for
 * a game: the shared loader brings in the values from comum.json, the record is read, and
 * validar_tabelas looks at casa and regras. The nested tables are read through TabelasQuintal, so
 * a field added to a struct also needs an entry in its tuple here.
 */
#include "rules/quintal/tabelas.hpp"

#include <bit>
#include <cstddef>
#include <string>
#include <tuple>
#include <utility>

#include "base/json.hpp"
#include "rules/comum/comum.hpp"

// All eleven fields are required, so the zeros in the struct serve only records built in code. In
// the array form the position alone tells fields apart: swapping menino_x and menino_y in the
// tuple would swap the boy's coordinates without any type error, since both are 16-bit numbers.
template <>
struct engine::json::Registro<engine::rules::quintal::ValoresIniciais> {
  using R = engine::rules::quintal::ValoresIniciais;
  static constexpr std::string_view nome = "ValoresIniciais";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("menino_x", &R::menino_x), obrigatorio("menino_y", &R::menino_y),
      obrigatorio("menino_dir", &R::menino_dir), obrigatorio("menino_giro", &R::menino_giro),
      obrigatorio("menino_espera", &R::menino_espera), obrigatorio("cachorro_x", &R::cachorro_x),
      obrigatorio("cachorro_y", &R::cachorro_y), obrigatorio("cachorro_giro", &R::cachorro_giro),
      obrigatorio("passaro_quadro", &R::passaro_quadro), obrigatorio("menino_msg", &R::menino_msg),
      obrigatorio("ciclo_quintal", &R::ciclo_quintal));
};

// Nine required 16-bit numbers, six for texts and then three for songs. Because they share one
// type, a key paired with the wrong member would still compile and load.
template <>
struct engine::json::Registro<engine::rules::quintal::Mensagens> {
  using R = engine::rules::quintal::Mensagens;
  static constexpr std::string_view nome = "Mensagens";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("vermelhas_eliminadas", &R::vermelhas_eliminadas),
      obrigatorio("falta_vermelhas", &R::falta_vermelhas),
      obrigatorio("casa_tomada", &R::casa_tomada), obrigatorio("tome_a_casa", &R::tome_a_casa),
      obrigatorio("derrota", &R::derrota), obrigatorio("vitoria", &R::vitoria),
      obrigatorio("musica_vermelhas_eliminadas", &R::musica_vermelhas_eliminadas),
      obrigatorio("musica_casa_tomada", &R::musica_casa_tomada),
      obrigatorio("musica_vitoria", &R::musica_vitoria));
};

// The lengths live in the member types: four entries for the tables by direction or step, twelve
// for dir_do_quadro. validar_tabelas does not look at these values, so a range rule for them would
// have to be added there.
template <>
struct engine::json::Registro<engine::rules::quintal::TabMenino> {
  using R = engine::rules::quintal::TabMenino;
  static constexpr std::string_view nome = "TabMenino";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("passo_x", &R::passo_x), obrigatorio("passo_y", &R::passo_y),
      obrigatorio("quadro_por_passo", &R::quadro_por_passo),
      obrigatorio("quadro_por_dir", &R::quadro_por_dir), obrigatorio("corte_dx", &R::corte_dx),
      obrigatorio("corte_dy", &R::corte_dy), obrigatorio("vizinho_dx", &R::vizinho_dx),
      obrigatorio("vizinho_dy", &R::vizinho_dy), obrigatorio("dir_do_quadro", &R::dir_do_quadro));
};

// Three of the tables have six entries, for the four walking directions and the two pauses, while
// quadro_por_passo has four. An index that is valid for the first three can therefore be too large
// for the last.
template <>
struct engine::json::Registro<engine::rules::quintal::TabCachorro> {
  using R = engine::rules::quintal::TabCachorro;
  static constexpr std::string_view nome = "TabCachorro";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("passo_x", &R::passo_x), obrigatorio("passo_y", &R::passo_y),
                      obrigatorio("quadro_por_passo", &R::quadro_por_passo),
                      obrigatorio("quadro_por_dir", &R::quadro_por_dir));
};

// quadro, x and y are parallel lists: one counter value picks the same place in each. The reader
// takes them at whatever lengths the file gives; validar_tabelas later holds each one against the
// duration of node `no`.
template <>
struct engine::json::Registro<engine::rules::quintal::Roteiro> {
  using R = engine::rules::quintal::Roteiro;
  static constexpr std::string_view nome = "Roteiro";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("no", &R::no), obrigatorio("quadro", &R::quadro),
                      obrigatorio("x", &R::x), obrigatorio("y", &R::y));
};

// A fixed node has one frame and one position where a Roteiro has lists. Its chance may be 0,
// which is why validar_tabelas leaves it out of the divisors that must be at least 1.
template <>
struct engine::json::Registro<engine::rules::quintal::NoFixo> {
  using R = engine::rules::quintal::NoFixo;
  static constexpr std::string_view nome = "NoFixo";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("no", &R::no), obrigatorio("quadro", &R::quadro),
                      obrigatorio("x", &R::x), obrigatorio("y", &R::y),
                      obrigatorio("chance", &R::chance), obrigatorio("proximo", &R::proximo));
};

// The last two fields are lists of records, so they rely on the Registro specializations of
// Roteiro and NoFixo. C++ wants an explicit specialization declared before the first use that
// would instantiate the general template, hence their place above this one.
template <>
struct engine::json::Registro<engine::rules::quintal::TabCasa> {
  using R = engine::rules::quintal::TabCasa;
  static constexpr std::string_view nome = "TabCasa";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("duracao", &R::duracao), obrigatorio("proximo", &R::proximo),
      obrigatorio("roteiros", &R::roteiros), obrigatorio("nos_fixos", &R::nos_fixos));
};

// Defaulted rather than optional: the array form may stop early; null still reads as none.
template <>
struct engine::json::Registro<engine::rules::quintal::SonsQuintal> {
  using R = engine::rules::quintal::SonsQuintal;
  static constexpr std::string_view nome = "SonsQuintal";
  static constexpr auto campos = std::make_tuple(
      padrao("latidos", &R::latidos), padrao("latido_cortador", &R::latido_cortador),
      padrao("gato", &R::gato), padrao("passaro", &R::passaro), padrao("pisada", &R::pisada),
      padrao("inseticida", &R::inseticida), padrao("menino_casa", &R::menino_casa),
      padrao("menino_casa_quando", &R::menino_casa_quando), padrao("chuva", &R::chuva),
      padrao("gato_fugindo", &R::gato_fugindo), padrao("cortador", &R::cortador));
};

template <>
struct engine::json::Registro<engine::rules::quintal::RegrasDados> {
  using R = engine::rules::quintal::RegrasDados;
  static constexpr std::string_view nome = "RegrasDados";
  // The keys are required even though the struct has usable defaults such as 1 for the divisors:
  // those cover records built in code. Ranges are not expressed here, so a new divisor also needs
  // a line in the table inside validar_tabelas.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("mac_por_tick", &R::mac_por_tick), obrigatorio("chuva_tecla", &R::chuva_tecla),
      obrigatorio("chuva_chance_1", &R::chuva_chance_1),
      obrigatorio("chuva_chance_2", &R::chuva_chance_2),
      obrigatorio("chuva_duracao_min", &R::chuva_duracao_min),
      obrigatorio("chuva_duracao_sorteio", &R::chuva_duracao_sorteio),
      obrigatorio("msg_menino_duracao", &R::msg_menino_duracao),
      obrigatorio("msg_menino_limite", &R::msg_menino_limite),
      obrigatorio("gato_atraso", &R::gato_atraso),
      obrigatorio("gato_atraso_fugiu", &R::gato_atraso_fugiu),
      obrigatorio("gato_chance", &R::gato_chance), obrigatorio("gato_tecla", &R::gato_tecla),
      obrigatorio("passaro_atraso", &R::passaro_atraso),
      obrigatorio("passaro_atraso_saiu", &R::passaro_atraso_saiu),
      obrigatorio("latido_atraso", &R::latido_atraso),
      obrigatorio("latido_sorteio", &R::latido_sorteio),
      obrigatorio("colonia_teto", &R::colonia_teto),
      obrigatorio("colonia_chance_reproduzir", &R::colonia_chance_reproduzir),
      obrigatorio("colonia_espalhar", &R::colonia_espalhar),
      obrigatorio("casa_limite", &R::casa_limite), obrigatorio("nova_vermelha", &R::nova_vermelha),
      obrigatorio("enxame_atraso_min", &R::enxame_atraso_min),
      obrigatorio("enxame_teto", &R::enxame_teto),
      obrigatorio("inseticida_por_formiga", &R::inseticida_por_formiga));
};

template <>
struct engine::json::Registro<engine::rules::quintal::TabColonias> {
  using R = engine::rules::quintal::TabColonias;
  static constexpr std::string_view nome = "TabColonias";
  // Entry i of both lists together gives one neighbour, so the two must be kept in the same order.
  static constexpr auto campos = std::make_tuple(obrigatorio("vizinho_dx", &R::vizinho_dx),
                                                 obrigatorio("vizinho_dy", &R::vizinho_dy));
};

// `som_erro` is optional, not defaulted: the array form still needs all seven elements.
template <>
struct engine::json::Registro<engine::rules::quintal::BotaoRevoada> {
  using R = engine::rules::quintal::BotaoRevoada;
  static constexpr std::string_view nome = "BotaoRevoada";
  // Three required fields follow som_erro. In the array form, leaving its place out instead of
  // writing null would move faixa_armou and the fields after it one position forward.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("contagem", &R::contagem), obrigatorio("castas", &R::castas),
      obrigatorio("tipos_amarela", &R::tipos_amarela), opcional("som_erro", &R::som_erro),
      obrigatorio("faixa_armou", &R::faixa_armou),
      obrigatorio("faixa_sem_reprodutores", &R::faixa_sem_reprodutores),
      obrigatorio("faixa_so_jogo_completo", &R::faixa_so_jogo_completo));
};

// The order fixes the array form, which needs all 12 (`botao_revoada` may be null).
template <>
struct engine::json::Registro<engine::rules::quintal::TabelasQuintal> {
  using R = engine::rules::quintal::TabelasQuintal;
  static constexpr std::string_view nome = "TabelasQuintal";
  // dx8 and dy8 are required although they come from comum.json, so the copy into the JSON value
  // has to happen before this record is read. sons has a default, but conselhos, required and
  // last, keeps the array form from stopping early.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("dx8", &R::dx8), obrigatorio("dy8", &R::dy8), obrigatorio("menino", &R::menino),
      obrigatorio("cachorro", &R::cachorro), obrigatorio("casa", &R::casa),
      obrigatorio("colonias", &R::colonias), obrigatorio("regras", &R::regras),
      obrigatorio("valores_iniciais", &R::valores_iniciais),
      obrigatorio("mensagens", &R::mensagens), padrao("sons", &R::sons),
      opcional("botao_revoada", &R::botao_revoada), obrigatorio("conselhos", &R::conselhos));
};

namespace engine::rules::quintal {

// The ler_json functions are the way in for other source files. The Registro specializations exist
// only in this one, so a direct json::ler call elsewhere would not see the field lists.
Resultado<ValoresIniciais> ValoresIniciais::ler_json(const json::Json& valor) {
  return json::ler<ValoresIniciais>(valor);
}
Resultado<Mensagens> Mensagens::ler_json(const json::Json& valor) {
  return json::ler<Mensagens>(valor);
}
Resultado<TabMenino> TabMenino::ler_json(const json::Json& valor) {
  return json::ler<TabMenino>(valor);
}
Resultado<TabCachorro> TabCachorro::ler_json(const json::Json& valor) {
  return json::ler<TabCachorro>(valor);
}
Resultado<Roteiro> Roteiro::ler_json(const json::Json& valor) {
  return json::ler<Roteiro>(valor);
}
Resultado<NoFixo> NoFixo::ler_json(const json::Json& valor) {
  return json::ler<NoFixo>(valor);
}
Resultado<TabCasa> TabCasa::ler_json(const json::Json& valor) {
  return json::ler<TabCasa>(valor);
}
// Reads the scripts alone, without the durations they belong to, so their lengths cannot be
// compared here. That happens once the full record reaches validar_tabelas.
Resultado<std::vector<Roteiro>> TabCasa::ler_roteiros(const json::Json& valor) {
  return json::ler<std::vector<Roteiro>>(valor);
}
// Likewise for the fixed nodes: the rule on their lowest number is applied by validar_tabelas, not
// by this reader.
Resultado<std::vector<NoFixo>> TabCasa::ler_nos_fixos(const json::Json& valor) {
  return json::ler<std::vector<NoFixo>>(valor);
}
Resultado<SonsQuintal> SonsQuintal::ler_json(const json::Json& valor) {
  return json::ler<SonsQuintal>(valor);
}
// Gives the numbers as read. A divisor of 0 is turned down later, by validar_tabelas.
Resultado<RegrasDados> RegrasDados::ler_json(const json::Json& valor) {
  return json::ler<RegrasDados>(valor);
}
Resultado<TabColonias> TabColonias::ler_json(const json::Json& valor) {
  return json::ler<TabColonias>(valor);
}
Resultado<BotaoRevoada> BotaoRevoada::ler_json(const json::Json& valor) {
  return json::ler<BotaoRevoada>(valor);
}
Resultado<TabelasQuintal> TabelasQuintal::ler_json(const json::Json& valor) {
  return json::ler<TabelasQuintal>(valor);
}

// Holds the rules that a field list cannot express: lengths that depend on another table, and
// numeric ranges. It stops at the first failure and changes nothing, so the order of the checks
// only decides which message is reported.
Resultado<void> validar_tabelas(const TabelasQuintal& t) {
  const auto& casa = t.casa;
  // The number of timed nodes, which bounds both loops below. With an empty duracao it is 0: the
  // three successor lists may then be empty, but any script fails, as no node number is below 0.
  const std::size_t nos = casa.duracao.size();
  if (casa.proximo.size() != 3)
    return falha("{}: casa.proximo must have 3 tables the size of casa.duracao", ARQUIVO_QUINTAL);
  // Only a list shorter than duracao is refused; a longer one passes. What matters is that every
  // timed node has an entry in all three.
  for (const auto& lista : casa.proximo)
    if (lista.size() < nos)
      return falha("{}: casa.proximo must have 3 tables the size of casa.duracao", ARQUIVO_QUINTAL);
  // The node number is tested first, and the short circuit keeps duracao[r.no] from being read out
  // of range. For a duration of 5 the counter takes the values 0 to 5: lists of 5 entries fail (5
  // >= 5), lists of 6 pass.
  for (const auto& r : casa.roteiros) {
    // The script is read at every counter value 0..duracao[no], so it needs one entry more.
    if (r.no >= nos || casa.duracao[r.no] >= r.quadro.size() || casa.duracao[r.no] >= r.x.size() ||
        casa.duracao[r.no] >= r.y.size())
      return falha("{}: script of node {} shorter than the duration", ARQUIVO_QUINTAL, r.no);
  }
  const std::uint16_t gato = t.regras.gato_chance;
  // has_single_bit accepts 1 as well, so the lower bound is needed to shut it out. 64 passes, 96
  // fails because it has two bits set, and 512 fails on the upper bound.
  if (gato < 2 || gato > 256 || !std::has_single_bit(gato))
    return falha("{}: regras.gato_chance must be a power of 2 between 2 and 256", ARQUIVO_QUINTAL);
  // Node 30 itself passes. Only the number is tested here, not the successor or the chance.
  for (const auto& f : casa.nos_fixos)
    if (f.no < 30) return falha("{}: fixed nodes start at 30", ARQUIVO_QUINTAL);

  // The divisors of the yard's random draws.
  const auto& r = t.regras;
  // Widening to 32 bits lets one test serve signed and unsigned fields: an int16 of -1 stays -1
  // and is refused, a uint16 of 65535 stays 65535 and passes. The name beside each value goes into
  // the message, so it must match the JSON key.
  const std::pair<std::string_view, std::int32_t> divisores[] = {
      {"chuva_chance_1", r.chuva_chance_1},
      {"chuva_chance_2", r.chuva_chance_2},
      {"chuva_duracao_sorteio", r.chuva_duracao_sorteio},
      {"latido_sorteio", r.latido_sorteio},
      {"colonia_chance_reproduzir", r.colonia_chance_reproduzir},
      {"colonia_espalhar", r.colonia_espalhar},
  };
  for (const auto& [nome, v] : divisores)
    if (v < 1) return falha("{}: regras.{} must be at least 1", ARQUIVO_QUINTAL, nome);
  // Each footprint sprays (BpopT + RpopT) times this: bounded so one tick stays bounded.
  if (r.inseticida_por_formiga > 100)
    return falha("{}: regras.inseticida_por_formiga must be at most 100", ARQUIVO_QUINTAL);
  return {};
}

Resultado<TabelasQuintal> carregar_tabelas(const recursos::Recursos& recursos) {
  // The check is handed to the shared loader together with the file name and the pairs to copy, so
  // a caller gets either tables that passed it or an error.
  return comum::carregar_com_comum<TabelasQuintal>(recursos, ARQUIVO_QUINTAL, comum::PARES_QUINTAL,
                                                   validar_tabelas);
}

}  // namespace engine::rules::quintal
