/*
 * Orders paths by the lower-cased form of their last name and renders tools, yard actions and
 * change results as log text. The ordering goes through ultimo_nome, which relies on minusculas
 * for the case folding. Enum values are looked up in name tables, while results are visited by
 * alternative, and the yard result reuses the text of the patch change it holds.
 */
#include "util.hpp"

#include <cstddef>
#include <limits>

#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/utf8.hpp"
#include "recursos/recursos.hpp"

namespace engine::util {

namespace {

// The last component as text, "" when there is none ("/", "a/..", "").
std::string ultimo_nome(const std::filesystem::path& p) {
  std::filesystem::path nome;
  for (const auto& peca : p.relative_path()) {
    // A trailing slash yields an empty component, so "a/" still gives "a".
    if (peca.empty() || peca == ".") continue;
    // A ".." clears the name instead of going back to the one before: "a/b/.." gives "", while
    // "a/../b" gives "b".
    nome = peca == ".." ? std::filesystem::path() : peca;
  }
  return minusculas(recursos::texto_do_caminho(nome));
}

}  // namespace

std::string minusculas(std::string_view texto) {
  bool ascii = true;
  // Where char is signed, a byte such as 0xC3 would be negative and pass the comparison without
  // the cast.
  for (const char c : texto) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    std::string r(texto);
    for (char& c : r)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
  }
  std::string correto = utf8::corrigir(texto);
  // ICU counts in 32-bit lengths; a longer text stays as it is.
  if (correto.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    return correto;
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(correto.data(), static_cast<std::int32_t>(correto.size())));
  // The root locale keeps the result the same on every system; Turkish rules would turn "I" into a
  // dotless "ı".
  u.toLower(icu::Locale::getRoot());
  std::string r;
  u.toUTF8String(r);
  return r;
}

// Directories and case don't count: "a/X.txt" and "b/x.txt" are equivalent, neither less than the
// other. Paths without a name come first.
bool nome_de_arquivo_menor(const std::filesystem::path& a, const std::filesystem::path& b) {
  // std::string compares as unsigned bytes through char_traits<char>::lt.
  return ultimo_nome(a) < ultimo_nome(b);
}

}  // namespace engine::util

namespace engine {

namespace util {

namespace {

// The enum's value is the index into these names, so their order must follow the enumerators.
constexpr std::array<std::string_view, 8> kFerramentas{
    "Info", "Barreira", "Cavar", "Formiga", "Comida", "Cheiro", "Inseticida", "ComecarJogo"};
constexpr std::array<std::string_view, 12> kAcoesQuintal{
    "Abrir",         "Fechar",          "ParaMapa",    "AlternarCasa",  "ModoQuintal",
    "ModoCasa",      "ModoEstrategico", "ModoGrafico", "ColocarRainha", "RainhasAutomatico",
    "RainhasManual", "Revoada"};

template <std::size_t N>
std::string_view nome_de(const std::array<std::string_view, N>& nomes, std::size_t i) {
  // An index past the table, such as 8 among the eight tools, gives "?".
  return i < N ? nomes[i] : std::string_view("?");
}

std::string texto_de(bool b) {
  return b ? "true" : "false";
}

}  // namespace

std::string_view texto_log(Ferramenta f) {
  return nome_de(kFerramentas, static_cast<std::size_t>(f));
}

std::string_view texto_log(AcaoQuintal a) {
  return nome_de(kAcoesQuintal, static_cast<std::size_t>(a));
}

std::string texto_log(const ResultadoTroca& r) {
  struct Texto {
    std::string operator()(const ResultadoTroca::MesmoPatch&) const { return "MesmoPatch"; }
    std::string operator()(const ResultadoTroca::Recusada& v) const {
      return fmt::format("Recusada({})", v.mensagem);
    }
    std::string operator()(const ResultadoTroca::Trocou& v) const {
      // Doubled braces print as single ones: "Trocou { mensagem: ..., casa: true }".
      return fmt::format("Trocou {{ mensagem: {}, casa: {} }}", v.mensagem, texto_de(v.casa));
    }
  };
  return std::visit(Texto{}, r.variante);
}

std::string texto_log(const ResultadoRainha& r) {
  struct Texto {
    std::string operator()(const ResultadoRainha::SemRainhas&) const { return "SemRainhas"; }
    std::string operator()(const ResultadoRainha::ForaDoAlcance&) const { return "ForaDoAlcance"; }
    std::string operator()(const ResultadoRainha::Colocada& v) const {
      return fmt::format("Colocada {{ restam: {} }}", v.restam);
    }
  };
  return std::visit(Texto{}, r.variante);
}

std::string texto_log(const ResultadoTrocaQuintal& r) {
  struct Texto {
    std::string operator()(const ResultadoTroca& v) const {
      // The inner result keeps its own text, so an unchanged patch reads "Trocou(MesmoPatch)".
      return fmt::format("Trocou({})", texto_log(v));
    }
    std::string operator()(const ResultadoTrocaQuintal::ForaDoQuintal&) const {
      return "ForaDoQuintal";
    }
    std::string operator()(const ResultadoTrocaQuintal::SemColonia&) const { return "SemColonia"; }
  };
  return std::visit(Texto{}, r.variante);
}

}  // namespace util

}  // namespace engine
