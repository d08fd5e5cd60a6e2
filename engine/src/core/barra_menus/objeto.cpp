/*
 * Parses a menu object by following offsets: the top list leads to the titles list and the item
 * lists, and those lead to the texts. One Orcamento is passed through the whole parse, so that its
 * limits apply to the sum of all lists and texts. The first error ends the parse and no partial
 * menu is returned. The two single-step readers at the end use the same code with a null budget,
 * which lifts the limits.
 */
#include "core/barra_menus/objeto.hpp"

#include <utility>

namespace engine::core::barra_menus {

namespace {

constexpr std::string_view kDemais = "menu: too many entries";

// The totals read so far across every list and text of one parse.
struct Orcamento {
  std::uint64_t entradas = 0;
  std::uint64_t bytes_texto = 0;
};

// Each 4-byte read is checked first, so a list lacking its ending 0 fails at the object's end
// instead of running past it.
Resultado<std::vector<std::uint32_t>> lista_contada(formats::Span bytes, std::uint64_t offset,
                                                    Orcamento* orcamento) {
  std::vector<std::uint32_t> r;
  formats::Cursor c(bytes, offset);
  for (std::uint64_t pos = offset;; pos += 4) {
    if (!formats::cabe(bytes, pos, 4)) return falha("menu: pointer outside the object at {}", pos);
    c.seek(pos);
    const std::uint32_t v = c.u32le();
    if (v == 0) return r;
    // The ending 0 is not charged. Entry 65,536 still passes and the next one fails.
    if (orcamento != nullptr && ++orcamento->entradas > kMaxEntradasMenu)
      return falha(std::string(kDemais));
    r.push_back(v);
  }
}

Resultado<std::string> texto_contado(formats::Span bytes, std::uint64_t offset,
                                     Orcamento* orcamento) {
  // An offset equal to the size passes here, but then finds no zero byte and fails as
  // unterminated.
  if (offset > bytes.size()) return falha("menu: text outside the object");
  formats::Cursor c(bytes, offset);
  const formats::Span t = c.texto_z();
  if (!c.ok()) return falha("menu: unterminated text");
  if (orcamento != nullptr) {
    // Charged in source bytes and before the conversion, so a text over the limit is never
    // converted.
    orcamento->bytes_texto += t.size();
    if (orcamento->bytes_texto > kMaxBytesTextoMenu) return falha(std::string(kDemais));
  }
  return formats::como_latin1(t);
}

Resultado<std::vector<std::string>> textos_da_lista(formats::Span bytes, std::uint64_t offset,
                                                    Orcamento& orcamento) {
  auto lista = lista_contada(bytes, offset, &orcamento);
  if (!lista) return falha(std::move(lista.error()));
  std::vector<std::string> r;
  r.reserve(lista->size());
  for (const std::uint32_t o : *lista) {
    auto t = texto_contado(bytes, o, &orcamento);
    if (!t) return falha(std::move(t.error()));
    r.push_back(std::move(*t));
  }
  return r;
}

}  // namespace

Resultado<std::vector<std::uint32_t>> ler_lista_offsets(formats::Span bytes, std::uint64_t offset) {
  return lista_contada(bytes, offset, nullptr);
}

Resultado<std::string> ler_texto(formats::Span bytes, std::uint64_t offset) {
  return texto_contado(bytes, offset, nullptr);
}

Resultado<ObjetoMenu> ler_objeto_menu(formats::Span bytes) {
  Orcamento orcamento;
  auto topo = lista_contada(bytes, 0, &orcamento);
  if (!topo) return falha(std::move(topo.error()));
  if (topo->empty()) return falha("empty menu");
  ObjetoMenu r;
  auto titulos = textos_da_lista(bytes, (*topo)[0], orcamento);
  if (!titulos) return falha(std::move(titulos.error()));
  r.titulos = std::move(*titulos);
  const std::size_t n = r.titulos.size();
  // Entry 0 named the titles, so item lists start at 1. With 3 titles and 5 top entries, entries 1
  // to 3 are read and entry 4 is ignored; too few entries fail below.
  for (std::size_t k = 1; k < topo->size() && r.itens.size() < n; ++k) {
    auto itens = textos_da_lista(bytes, (*topo)[k], orcamento);
    if (!itens) return falha(std::move(itens.error()));
    r.itens.push_back(std::move(*itens));
  }
  if (r.itens.size() != n) return falha("menu: {} titles and {} item lists", n, r.itens.size());
  return r;
}

}  // namespace engine::core::barra_menus
