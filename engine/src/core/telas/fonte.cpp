/*
 * Turns a font description into a loaded font. Text without '#' names a file read whole as a Mac
 * font; otherwise the part before '#' is the FON file, and the rest is cut from the right, bold
 * suffix first, then height, leaving the face name to choose by.
 */
#include <charconv>
#include <utility>

#include "core/telas/telas.hpp"

namespace engine::core::telas {

namespace {
constexpr std::string_view kSufixoNegrito = "+negrito";

// One leading "+" then a non-empty run of digits that fits in 64 bits.
std::optional<std::uint64_t> ler_altura(std::string_view h) {
  // Only one plus is dropped: "+12" gives 12, while "++12" fails at the digit check.
  if (h.starts_with('+')) h.remove_prefix(1);
  if (h.empty()) return std::nullopt;
  std::uint64_t valor = 0;
  for (const char c : h) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const auto [fim, erro] = std::from_chars(h.data(), h.data() + h.size(), valor);
  if (erro != std::errc{} || fim != h.data() + h.size()) return std::nullopt;
  return valor;
}
}  // namespace

Resultado<formats::fonte::Fonte> carregar_fonte(const recursos::Recursos& recursos,
                                                std::string_view descricao) {
  const auto cerquilha = descricao.find('#');
  if (cerquilha == std::string_view::npos) {
    auto bytes = recursos.ler_arquivo_do_jogo(descricao);
    if (!bytes) return std::unexpected(std::move(bytes).error());
    return formats::fonte::ler_font_mac(*bytes);
  }
  const std::string_view arquivo = descricao.substr(0, cerquilha);
  std::string_view resto = descricao.substr(cerquilha + 1);
  // The suffix goes before '@' is looked for, so "Face@12+negrito" leaves "12" as the height text.
  const bool negrito = resto.size() >= kSufixoNegrito.size() && descricao.ends_with(kSufixoNegrito);
  if (negrito) resto.remove_suffix(kSufixoNegrito.size());

  std::string_view face = resto;
  std::optional<std::uint64_t> altura;
  if (const auto arroba = resto.find('@'); arroba != std::string_view::npos) {
    face = resto.substr(0, arroba);
    altura = ler_altura(resto.substr(arroba + 1));
    // An '@' with nothing valid after it is an error, not a request for any height, and it is
    // reported before the file is read.
    if (!altura) return falha("font {}: invalid height", descricao);
  }

  auto bytes = recursos.ler_arquivo_do_jogo(arquivo);
  if (!bytes) return std::unexpected(std::move(bytes).error());
  auto fontes = formats::fonte::ler_fon(*bytes);
  if (!fontes) return std::unexpected(std::move(fontes).error());
  auto escolhida = formats::fonte::escolher(std::move(*fontes), face, altura);
  if (!escolhida) return falha("font {} not found in {}", face, arquivo);
  if (negrito) escolhida->marcar_negrito();
  return std::move(*escolhida);
}

}  // namespace engine::core::telas
