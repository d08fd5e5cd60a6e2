/*
 * Builds the checked generation tables from JSON text, a binary sine object and the house tables.
 * Both loaders merge the shared tables into the geracao.json document, decode the described
 * fields, attach the sine table and validate last, because validation also looks at the sine
 * values, which decoding leaves empty. One loader reads through the resource hub and also replaces
 * the house tables; the other works on embedded text with a sine object supplied by the caller.
 * Each step hands its failure straight back, so no partly filled table set gets out.
 */
#include <string>
#include <utility>

#include <fmt/format.h>

#include "base/embutido.hpp"
#include "base/json.hpp"
#include "recursos/recursos.hpp"
#include "rules/comum/comum.hpp"
#include "rules/geracao/geracao.hpp"

namespace engine::json {

// Only these seven members come from JSON, all of them required. A new member of TabelasGeracao
// that should be read from the file needs an entry here, while senos and casa keep their defaults
// until a loader fills them.
template <>
struct Registro<rules::geracao::TabelasGeracao> {
  using T = rules::geracao::TabelasGeracao;
  static constexpr std::string_view nome = "TabelasGeracao";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("dx8", &T::dx8), obrigatorio("dy8", &T::dy8),
                      obrigatorio("borda_buraco", &T::borda_buraco),
                      obrigatorio("borda_formiga_leao", &T::borda_formiga_leao),
                      obrigatorio("sow_tab", &T::sow_tab), obrigatorio("pedras5", &T::pedras5),
                      obrigatorio("pedras3", &T::pedras3));
};

}  // namespace engine::json

namespace engine::rules::geracao {

Resultado<TabelasGeracao> TabelasGeracao::ler_json(const json::Json& valor) {
  return json::ler<TabelasGeracao>(valor);
}

std::vector<std::uint16_t> ler_palavras(std::span<const std::uint8_t> bytes, std::size_t tamanho) {
  std::vector<std::uint16_t> palavras;
  // A length of 0 would divide by zero in the reservation and leave the loop below without
  // progress.
  if (tamanho == 0) return palavras;
  // Rounds up so that a short last piece has room: 5 bytes in pieces of 2 give (5 + 1) / 2 = 3
  // words.
  palavras.reserve((bytes.size() + tamanho - 1) / tamanho);
  for (std::size_t i = 0; i < bytes.size(); i += tamanho) {
    const unsigned alto = bytes[i];
    // Only the first two bytes of a piece count. With pieces of 1 byte the low half stays 0, so
    // 0x12 gives 0x1200 and does not borrow from its neighbour.
    const unsigned baixo = i + 1 < bytes.size() && tamanho > 1 ? bytes[i + 1] : 0u;
    palavras.push_back(static_cast<std::uint16_t>(alto << 8 | baixo));
  }
  return palavras;
}

Resultado<std::vector<std::int16_t>> senos_do_objeto(std::span<const std::uint8_t> objeto) {
  if (objeto.size() < BYTES_SENO)
    return falha("object {}/{} (sine) has {} bytes, expected {}", TIPO_SENOS, ID_SENOS,
                 objeto.size(), BYTES_SENO);
  std::vector<std::int16_t> senos;
  senos.reserve(VALORES_SENO);
  // Cutting to the fixed length first gives exactly 64 words whatever follows in the object. The
  // cast keeps the bit pattern, so 0xFFFF becomes −1.
  for (std::uint16_t p : ler_palavras(objeto.first(BYTES_SENO), 2))
    senos.push_back(static_cast<std::int16_t>(p));
  return senos;
}

Resultado<void> validar_tabelas(const TabelasGeracao& t) {
  const auto unitario = [](std::int8_t d) { return d >= -1 && d <= 1; };
  for (std::size_t i = 0; i < t.dx8.size(); ++i)
    if (!unitario(t.dx8[i]) || !unitario(t.dy8[i]))
      return falha("{}: dx8/dy8 (and dx9/dy9) must be in \u22121..1", ARQUIVO_GERACAO);
  const auto formas_certas = [](const std::vector<std::vector<std::uint8_t>>& formas,
                                std::size_t bytes) {
    // Shapes are flat arrays addressed by row and column, so both the number of shapes and each
    // length must match exactly.
    if (formas.size() != FORMAS_PEDRA) return false;
    for (const auto& f : formas)
      if (f.size() != bytes) return false;
    return true;
  };
  if (!formas_certas(t.pedras5, 25)) return falha("pedras5 must have 6 shapes of 25 bytes");
  if (!formas_certas(t.pedras3, 9)) return falha("pedras3 must have 6 shapes of 9 bytes");
  if (t.senos.size() != VALORES_SENO) return falha("sine table must have 64 values");
  return {};
}

Resultado<TabelasGeracao> carregar_tabelas(const recursos::Recursos& recursos) {
  auto tabelas =
      comum::carregar_com_comum<TabelasGeracao>(recursos, ARQUIVO_GERACAO, comum::PARES_GERACAO);
  if (!tabelas) return falha(std::move(tabelas.error()));
  auto objeto = recursos.objeto(ID_SENOS, TIPO_SENOS);
  if (!objeto) return falha(std::move(objeto.error()));
  auto senos = senos_do_objeto(*objeto);
  if (!senos) return falha(std::move(senos.error()));
  tabelas->senos = std::move(*senos);
  auto casa = casa::carregar_tabelas(recursos);
  if (!casa) return falha(std::move(casa.error()));
  tabelas->casa = std::move(*casa);
  if (auto v = validar_tabelas(*tabelas); !v) return falha(std::move(v.error()));
  return std::move(*tabelas);
}

Resultado<TabelasGeracao> tabelas_embutidas(std::span<const std::uint8_t> objeto_senos) {
  auto doc = json::analisar_texto(embutido::geracao_json);
  if (!doc) return falha("{}: {}", ARQUIVO_GERACAO, doc.error());
  json::Json valor = doc->valor();
  if (auto m = comum::mesclar_tabelas(ARQUIVO_GERACAO, valor, comum::valor_embutido(),
                                      comum::PARES_GERACAO);
      !m)
    return falha(std::move(m.error()));
  auto tabelas = json::ler_com_caminho<TabelasGeracao>(valor);
  if (!tabelas) return falha("{}: {}", ARQUIVO_GERACAO, doc->localizar(tabelas.error()));
  auto senos = senos_do_objeto(objeto_senos);
  if (!senos) return falha(std::move(senos.error()));
  tabelas->senos = std::move(*senos);
  if (auto v = validar_tabelas(*tabelas); !v) return falha(std::move(v.error()));
  return std::move(*tabelas);
}

}  // namespace engine::rules::geracao
