#include "util.hpp"

#include <algorithm>
#include <limits>
#include <system_error>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "recursos_interno.hpp"
#include "utf8.hpp"

namespace engine::texto {

std::string latin1_para_utf8(formats::Span bytes) {
  std::string r;
  r.reserve(bytes.size());
  for (const std::uint8_t b : bytes) utf8::anexar(r, b);
  return r;
}

}  // namespace engine::texto

namespace engine::janela {

bool indice_no_ponto(EstadoRetangulos& estado, std::int32_t x, std::int32_t y) {
  std::optional<std::size_t> novo;
  for (std::size_t i = 0; i < estado.retangulos.size(); ++i) {
    if (formats::janela::contem(estado.retangulos[i], x, y)) {
      novo = i;
      break;
    }
  }
  const bool mudou = novo != estado.atual;
  estado.atual = novo;
  return mudou;
}

std::optional<std::uint8_t> valor_no_ponto(std::span<const Retangulo> retangulos,
                                           std::span<const std::uint8_t> valores, std::int32_t x,
                                           std::int32_t y) {
  for (std::size_t i = 0; i < retangulos.size(); ++i) {
    if (!formats::janela::contem(retangulos[i], x, y)) continue;
    if (i < valores.size()) return valores[i];
    return std::nullopt;
  }
  return std::nullopt;
}

BuscaDeElementos::BuscaDeElementos(const formats::janela::LayoutJanela& layout, std::int16_t x,
                                   std::int16_t y)
    : layout_(&layout), deslocamento_(layout.deslocamento_para(x, y)) {}

std::optional<std::pair<Retangulo, std::uint8_t>> BuscaDeElementos::operator()(
    std::string_view nome) const {
  const auto janela = formats::janela::JanelaNaTela{*layout_, deslocamento_,
                                                    formats::janela::JanelaNaTela::sem_acoes()};
  return formats::janela::LayoutJanela::retangulo_e_cor(janela, nome);
}

}  // namespace engine::janela

namespace engine {

namespace {

char minuscula_ascii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool iguais_sem_caixa_ascii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return minuscula_ascii(x) == minuscula_ascii(y);
         });
}

}  // namespace

bool Tecla::igual(const Tecla& a, const Tecla& b) {
  return iguais_sem_caixa_ascii(a.tecla, b.tecla) && a.ctrl == b.ctrl && a.shift == b.shift &&
         a.alt == b.alt;
}

}  // namespace engine

namespace engine::atalhos {

std::uint8_t procurar(std::span<const std::pair<Tecla, std::uint8_t>> tabela,
                      const Tecla& combinacao) {
  return procurar(tabela, combinacao, &std::pair<Tecla, std::uint8_t>::first,
                  &std::pair<Tecla, std::uint8_t>::second);
}

}  // namespace engine::atalhos

namespace engine::paleta {

std::optional<CorProxima> cor_mais_proxima(std::span<const Rgb> paleta, Rgb cor) {
  std::optional<CorProxima> melhor;
  for (std::size_t i = 0; i < paleta.size(); ++i) {
    std::uint32_t d = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const int diferenca = int{paleta[i][c]} - int{cor[c]};
      d += static_cast<std::uint32_t>(diferenca * diferenca);
    }
    if (!melhor || d < melhor->distancia) melhor = CorProxima{i, d};
  }
  return melhor;
}

}  // namespace engine::paleta

namespace engine::util {

namespace {

// The last component as text, "" when there is none ("/", "a/..", "").
std::string ultimo_nome(const std::filesystem::path& p) {
  std::filesystem::path nome;
  for (const auto& peca : p.relative_path()) {
    if (peca.empty() || peca == ".") continue;
    nome = peca == ".." ? std::filesystem::path() : peca;
  }
  std::string texto = utf8::corrigir(recursos::texto_do_caminho(nome));
  if (texto.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    return texto;
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(texto.data(), static_cast<std::int32_t>(texto.size())));
  u.toLower(icu::Locale::getRoot());
  std::string r;
  u.toUTF8String(r);
  return r;
}

}  // namespace

bool nome_de_arquivo_menor(const std::filesystem::path& a, const std::filesystem::path& b) {
  // std::string compares as unsigned bytes through char_traits<char>::lt.
  return ultimo_nome(a) < ultimo_nome(b);
}

}  // namespace engine::util

namespace engine::info {

namespace {
constexpr std::uint64_t kTamanhoTrecho = 20;
}

std::int16_t numero_de_trechos(formats::Span tabela) {
  const auto n = formats::u16be(tabela, 0);
  if (!n) return 0;
  const auto com_sinal = static_cast<std::int16_t>(*n);
  return com_sinal > 0 ? com_sinal : std::int16_t{0};
}

std::vector<TrechoEstilo> ler_trechos_de_estilo(formats::Span tabela, std::int64_t n) {
  std::vector<TrechoEstilo> trechos;
  for (std::int64_t k = 0; k < n; ++k) {
    const std::uint64_t inicio = 2 + kTamanhoTrecho * static_cast<std::uint64_t>(k);
    if (!formats::cabe(tabela, inicio, kTamanhoTrecho)) break;
    TrechoEstilo t;
    t.posicao = *formats::u32be(tabela, inicio);
    t.segunda_fonte = tabela[inicio + 10] == 1 && tabela[inicio + 11] == 0;
    trechos.push_back(t);
  }
  return trechos;
}

std::vector<TrechoEstilo> ler_trechos_de_estilo(formats::Span tabela) {
  return ler_trechos_de_estilo(tabela, numero_de_trechos(tabela));
}

}  // namespace engine::info

namespace engine {

json::Leitura<std::pair<Escolha, std::optional<json::Json>>> Escolha::variante_de_texto(
    std::string nome, std::optional<json::Json> valor) {
  const auto it = std::ranges::find(nomes, std::string_view(nome));
  if (it == nomes.end()) return json::erro_variante(nome, nomes);
  const auto v = static_cast<Valor>(it - nomes.begin());
  return std::pair{Escolha(v), std::move(valor)};
}

Resultado<Escolha> Escolha::ler(std::string nome, std::optional<json::Json> valor) {
  auto variante = variante_de_texto(std::move(nome), std::move(valor));
  if (!variante) return falha(std::move(variante.error().mensagem));
  const auto& membro = variante->second;
  if (membro && !membro->is_null())
    return falha(json::erro_tipo(*membro, "unit variant").error().mensagem);
  return variante->first;
}

Resultado<Escolha> Escolha::de_texto(std::string_view nome) {
  return ler(std::string(nome), std::nullopt);
}

Resultado<MapaFonte> MapaFonte::ler_json(const json::Json& valor) {
  return json::ler<MapaFonte>(valor);
}

Resultado<std::vector<MapaFonte>> MapaFonte::ler_lista(const json::Json& valor) {
  return json::ler<std::vector<MapaFonte>>(valor);
}

namespace util {

namespace {

constexpr std::array<std::string_view, 8> kFerramentas{
    "Info", "Barreira", "Cavar", "Formiga", "Comida", "Cheiro", "Inseticida", "ComecarJogo"};
constexpr std::array<std::string_view, 12> kAcoesQuintal{
    "Abrir",         "Fechar",          "ParaMapa",    "AlternarCasa",  "ModoQuintal",
    "ModoCasa",      "ModoEstrategico", "ModoGrafico", "ColocarRainha", "RainhasAutomatico",
    "RainhasManual", "Revoada"};

template <std::size_t N>
std::string_view nome_de(const std::array<std::string_view, N>& nomes, std::size_t i) {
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

auto engine::json::Leitor<engine::MapaFonte::Usize>::ler(const Json& valor)
    -> Leitura<engine::MapaFonte::Usize> {
  if (valor.is_number_unsigned())
    return engine::MapaFonte::Usize{valor.get_ref<const Json::number_unsigned_t&>()};
  if (valor.is_number_integer()) {
    const auto n = valor.get_ref<const Json::number_integer_t&>();
    if (n >= 0) return engine::MapaFonte::Usize{static_cast<std::uint64_t>(n)};
    return erro_valor(fmt::format("integer `{}`", n), "usize");
  }
  return erro_tipo(valor, "usize");
}
