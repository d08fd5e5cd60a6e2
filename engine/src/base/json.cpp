#include "base/json.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace engine::json {

// ---------------------------------------------------------------------------------------------
// Errors

ErroLeitura& ErroLeitura::dentro(Segmento s) {
  caminho.insert(caminho.begin(), std::move(s));
  return *this;
}

std::string ErroLeitura::caminho_texto() const {
  std::string r;
  for (const auto& s : caminho) {
    if (const auto* chave = std::get_if<std::string>(&s))
      r += fmt::format(".{}", *chave);
    else
      r += fmt::format("[{}]", std::get<std::size_t>(s));
  }
  return r;
}

std::string ErroLeitura::com_caminho() const {
  if (caminho.empty()) return mensagem;
  return fmt::format("{}: {}", caminho_texto(), mensagem);
}

namespace {

// A string as a debug literal: quoted, with quotes, backslashes and control characters escaped.
std::string citar(std::string_view s) {
  std::string r = "\"";
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        r += "\\\"";
        break;
      case '\\':
        r += "\\\\";
        break;
      case '\n':
        r += "\\n";
        break;
      case '\r':
        r += "\\r";
        break;
      case '\t':
        r += "\\t";
        break;
      case '\0':
        r += "\\0";
        break;
      default:
        if (c < 0x20 || c == 0x7f)
          r += fmt::format("\\u{{{:x}}}", c);
        else
          r += ch;
    }
  }
  r += '"';
  return r;
}

}  // namespace

// Shortest round-trip digits, laid out in fixed notation up to 16 integral digits and from
// 1e-5, in exponent notation beyond; integral values keep ".0".
std::string texto_flutuante(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  char buf[64];
  const auto [fim, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  if (ec != std::errc{}) erro_interno("floating-point text does not fit");
  std::string_view s(buf, static_cast<std::size_t>(fim - buf));
  std::string r;
  if (s.front() == '-') {
    r += '-';
    s.remove_prefix(1);
  }
  const auto e = s.find('e');
  std::string digitos;
  for (const char c : s.substr(0, e))
    if (c != '.') digitos += c;
  std::string_view expoente = s.substr(e + 1);
  const bool negativo = expoente.front() == '-';
  if (expoente.front() == '-' || expoente.front() == '+') expoente.remove_prefix(1);
  int exp = 0;
  std::from_chars(expoente.data(), expoente.data() + expoente.size(), exp);
  if (negativo) exp = -exp;

  const int tamanho = static_cast<int>(digitos.size());
  const int ponto = exp + 1;  // digits before the decimal point
  const int k = ponto - tamanho;
  if (0 <= k && ponto <= 16) {
    r += digitos;
    r.append(static_cast<std::size_t>(k), '0');
    r += ".0";
  } else if (0 < ponto && ponto <= 16) {
    const auto p = static_cast<std::size_t>(ponto);
    r += digitos.substr(0, p);
    r += '.';
    r += digitos.substr(p);
  } else if (-5 < ponto && ponto <= 0) {
    r += "0.";
    r.append(static_cast<std::size_t>(-ponto), '0');
    r += digitos;
  } else if (tamanho == 1) {
    r += fmt::format("{}e{}", digitos, ponto - 1);
  } else {
    r += fmt::format("{}.{}e{}", digitos[0], digitos.substr(1), ponto - 1);
  }
  return r;
}

std::string descrever(const Json& v) {
  switch (v.type()) {
    case Json::value_t::boolean:
      return fmt::format("boolean `{}`", v.get_ref<const Json::boolean_t&>());
    case Json::value_t::number_unsigned:
      return fmt::format("integer `{}`", v.get_ref<const Json::number_unsigned_t&>());
    case Json::value_t::number_integer:
      return fmt::format("integer `{}`", v.get_ref<const Json::number_integer_t&>());
    case Json::value_t::number_float:
      return fmt::format("floating point `{}`",
                         texto_flutuante(v.get_ref<const Json::number_float_t&>()));
    case Json::value_t::string:
      return "string " + citar(v.get_ref<const std::string&>());
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    case Json::value_t::binary:
      return "byte array";
    case Json::value_t::null:
    case Json::value_t::discarded:
      break;
  }
  return "null";
}

std::unexpected<ErroLeitura> erro_tipo(const Json& achado, std::string_view esperado) {
  return erro_tipo_descrito(descrever(achado), esperado);
}

std::unexpected<ErroLeitura> erro_tipo_descrito(std::string_view achado,
                                                std::string_view esperado) {
  return std::unexpected(
      ErroLeitura(fmt::format("invalid type: {}, expected {}", achado, esperado)));
}

std::unexpected<ErroLeitura> erro_valor(std::string_view achado, std::string_view esperado) {
  return std::unexpected(
      ErroLeitura(fmt::format("invalid value: {}, expected {}", achado, esperado)));
}

std::unexpected<ErroLeitura> erro_tamanho(std::size_t n, std::string_view esperado) {
  return std::unexpected(ErroLeitura(fmt::format("invalid length {}, expected {}", n, esperado)));
}

std::unexpected<ErroLeitura> erro_campo_ausente(std::string_view nome) {
  return std::unexpected(ErroLeitura(fmt::format("missing field `{}`", nome)));
}

namespace {

// "unknown <o_que> `<nome>`, expected `a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::unexpected<ErroLeitura> erro_desconhecido(std::string_view o_que, std::string_view nome,
                                               std::span<const std::string_view> nomes) {
  std::string lista;
  switch (nomes.size()) {
    case 0:
      return std::unexpected(
          ErroLeitura(fmt::format("unknown {} `{}`, there are no {}s", o_que, nome, o_que)));
    case 1:
      lista = fmt::format("`{}`", nomes[0]);
      break;
    case 2:
      lista = fmt::format("`{}` or `{}`", nomes[0], nomes[1]);
      break;
    default:
      lista = "one of ";
      for (std::size_t i = 0; i < nomes.size(); ++i)
        lista += fmt::format("{}`{}`", i == 0 ? "" : ", ", nomes[i]);
  }
  return std::unexpected(
      ErroLeitura(fmt::format("unknown {} `{}`, expected {}", o_que, nome, lista)));
}

}  // namespace

std::unexpected<ErroLeitura> erro_campo_desconhecido(std::string_view nome,
                                                     std::span<const std::string_view> nomes) {
  return erro_desconhecido("field", nome, nomes);
}

std::unexpected<ErroLeitura> erro_variante(std::string_view nome,
                                           std::span<const std::string_view> nomes) {
  return erro_desconhecido("variant", nome, nomes);
}

// ---------------------------------------------------------------------------------------------
// Parsing

namespace {

constexpr std::size_t profundidade_maxima = 128;
// Objects up to this size find a repeated member by a linear search; larger ones by a hash index,
// so a huge object does not cost a quadratic parse.

struct LinhaColuna {
  std::size_t linha;
  std::size_t coluna;
};

std::vector<std::size_t> quebras_de_linha(std::string_view texto) {
  std::vector<std::size_t> r;
  for (std::size_t i = 0; i < texto.size(); ++i)
    if (texto[i] == '\n') r.push_back(i);
  return r;
}

// The place of the last of `lidos` bytes: its line and column, both from 1 (column 0 when nothing
// was read). A line feed counts as the last byte of the line it ends.
LinhaColuna linha_coluna(const std::vector<std::size_t>& quebras, std::size_t lidos) {
  if (lidos == 0) return {1, 0};
  const std::size_t ultimo = lidos - 1;
  const auto q = std::lower_bound(quebras.begin(), quebras.end(), ultimo);
  const auto linhas = static_cast<std::size_t>(q - quebras.begin());
  return {linhas + 1, linhas == 0 ? ultimo + 1 : ultimo - quebras[linhas - 1]};
}

std::string texto_posicao(LinhaColuna p) {
  return fmt::format(" at line {} column {}", p.linha, p.coluna);
}

// The parser's own message without its exception prefix and position.
std::string_view mensagem_do_analisador(std::string_view m) {
  if (m.starts_with("[json.exception.")) {
    const auto p = m.find("] ");
    if (p != std::string_view::npos) m.remove_prefix(p + 2);
  }
  if (m.starts_with("parse error")) {
    const auto p = m.find(": ");
    if (p != std::string_view::npos) m.remove_prefix(p + 2);
  }
  return m;
}

// Hands the text to the parser a byte at a time and counts the bytes handed out, so that events
// can be placed.
class IteradorContado {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  IteradorContado() = default;
  IteradorContado(const char* p, std::size_t* lidos) : p_(p), lidos_(lidos) {}

  reference operator*() const { return *p_; }
  IteradorContado& operator++() {
    ++p_;
    ++*lidos_;
    return *this;
  }
  IteradorContado operator++(int) {
    auto c = *this;
    ++*this;
    return c;
  }
  bool operator==(const IteradorContado& o) const { return p_ == o.p_; }

 private:
  const char* p_ = nullptr;
  std::size_t* lidos_ = nullptr;
};

bool parte_de_numero(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Builds the value from the parser's events. In table mode a repeated member is an error and every
// value gets a node, in the order values start, holding where it ends.
class Construtor {
 public:
  Construtor(std::string_view texto, const std::size_t& lidos, bool tabela)
      : texto_(texto), lidos_(lidos), tabela_(tabela) {}

  bool null() { return escalar(Json(nullptr), lidos_); }
  bool boolean(bool b) { return escalar(Json(b), lidos_); }
  bool number_integer(Json::number_integer_t n) { return escalar(Json(n), fim_numero()); }
  bool number_unsigned(Json::number_unsigned_t n) { return escalar(Json(n), fim_numero()); }
  bool number_float(Json::number_float_t x, const std::string& /*texto*/) {
    return escalar(Json(x), fim_numero());
  }
  bool string(std::string& s) { return escalar(Json(std::move(s)), lidos_); }
  bool binary(Json::binary_t& /*b*/) { return false; }  // never produced from JSON text
  bool start_object(std::size_t /*n*/) { return abrir(Json::object()); }
  bool start_array(std::size_t /*n*/) { return abrir(Json::array()); }
  bool end_object() { return fechar(); }
  bool end_array() { return fechar(); }

  bool key(std::string& chave) {
    auto& obj = pilha_.back().no->get_ref<Json::object_t&>();
    const auto [it, novo] = obj.try_emplace(chave);
    if (!novo && tabela_) {
      erro_ = fmt::format("duplicate field `{}`{}", chave, posicao(lidos_));
      return false;
    }
    if (tabela_) {
      // The name is stored once, whatever the depth below it.
      chave_ = {nomes.size(), chave.size()};
      nomes += chave;
    }
    membro_ = &it->second;  // a repeated member's later value replaces the earlier one
    return true;
  }

  bool parse_error(std::size_t lidos, const std::string& /*token*/,
                   const nlohmann::detail::exception& ex) {
    erro_ = fmt::format("{}{}", mensagem_do_analisador(ex.what()), posicao(lidos));
    return false;
  }

  Json raiz;
  std::optional<std::string> erro_;
  std::vector<DocumentoTexto::No> nos;
  std::string nomes;

 private:
  struct Nivel {
    Json* no;
    std::size_t indice;  // the container's node
  };

  // " at line <L> column <C>" after `lidos` bytes; only on errors, so the text is scanned then.
  std::string posicao(std::size_t lidos) const {
    return texto_posicao(linha_coluna(quebras_de_linha(texto_), std::min(lidos, texto_.size())));
  }

  // A number is only known after the byte that follows it; that byte is not part of it.
  std::size_t fim_numero() const {
    std::size_t c = lidos_;
    if (c > 0 && c <= texto_.size() && !parte_de_numero(texto_[c - 1])) --c;
    return c;
  }

  // The node of the value about to be placed; a member's node names it.
  std::size_t novo_no() {
    DocumentoTexto::No n;
    if (!pilha_.empty() && pilha_.back().no->is_object()) {
      n.nome_inicio = chave_.first;
      n.nome_tamanho = chave_.second;
    }
    nos.push_back(n);
    return nos.size() - 1;
  }

  Json* colocar(Json&& v) {
    if (pilha_.empty()) {
      raiz = std::move(v);
      return &raiz;
    }
    Json& topo = *pilha_.back().no;
    if (topo.is_array()) {
      auto& a = topo.get_ref<Json::array_t&>();
      a.push_back(std::move(v));
      return &a.back();
    }
    *membro_ = std::move(v);
    return membro_;
  }

  bool escalar(Json&& v, std::size_t fim) {
    if (tabela_) nos[novo_no()].fim = fim;
    colocar(std::move(v));
    return true;
  }

  bool abrir(Json&& v) {
    if (pilha_.size() >= profundidade_maxima) {
      erro_ = fmt::format("recursion limit exceeded{}", posicao(lidos_));
      return false;
    }
    const std::size_t indice = tabela_ ? novo_no() : 0;
    Json* no = colocar(std::move(v));
    pilha_.push_back(Nivel{no, indice});
    return true;
  }

  bool fechar() {
    if (tabela_) {
      DocumentoTexto::No& n = nos[pilha_.back().indice];
      n.fim = lidos_;
      n.descendentes = nos.size() - pilha_.back().indice - 1;
    }
    pilha_.pop_back();
    return true;
  }

  std::string_view texto_;
  const std::size_t& lidos_;
  bool tabela_;
  std::vector<Nivel> pilha_;
  Json* membro_ = nullptr;
  std::pair<std::size_t, std::size_t> chave_;  // the pending member's name in nomes
};

struct Analise {
  Json valor;
  std::vector<DocumentoTexto::No> nos;
  std::string nomes;
};

Resultado<Analise> construir(std::string_view texto, bool tabela) {
  std::size_t lidos = 0;
  Construtor c(texto, lidos, tabela);
  const char* inicio = texto.data();
  const bool ok = Json::sax_parse(IteradorContado(inicio, &lidos),
                                  IteradorContado(inicio + texto.size(), &lidos), &c);
  if (!ok) return falha(c.erro_.value_or("invalid JSON text"));
  return Analise{std::move(c.raiz), std::move(c.nos), std::move(c.nomes)};
}

}  // namespace

Resultado<Json> analisar(std::string_view texto) {
  auto c = construir(texto, false);
  if (!c) return falha(std::move(c.error()));
  return std::move(c->valor);
}

Resultado<DocumentoTexto> analisar_texto(std::string_view texto) {
  auto c = construir(texto, true);
  if (!c) return falha(std::move(c.error()));
  DocumentoTexto doc;
  doc.valor_ = std::move(c->valor);
  doc.nos_ = std::move(c->nos);
  doc.nos_.shrink_to_fit();
  doc.nomes_ = std::move(c->nomes);
  doc.nomes_.shrink_to_fit();
  doc.quebras_ = quebras_de_linha(texto);
  doc.tamanho_ = texto.size();
  return doc;
}

std::optional<std::size_t> DocumentoTexto::no_do_caminho(std::span<const Segmento> caminho) const {
  if (nos_.empty()) return std::nullopt;
  std::size_t no = 0;
  for (const Segmento& s : caminho) {
    // Nodes are numbered in the order values start, so a container's children follow it, each
    // after the whole subtree of the one before.
    const std::size_t fim = no + 1 + nos_[no].descendentes;
    const auto* nome = std::get_if<std::string>(&s);
    std::size_t filho = no + 1;
    for (std::size_t i = 0; filho < fim; ++i, filho += 1 + nos_[filho].descendentes) {
      const No& f = nos_[filho];
      const bool membro = f.nome_inicio != No::SEM_NOME;
      if (nome == nullptr
              ? !membro && i == std::get<std::size_t>(s)
              : membro && std::string_view(nomes_).substr(f.nome_inicio, f.nome_tamanho) == *nome)
        break;
    }
    if (filho >= fim) return std::nullopt;
    no = filho;
  }
  return no;
}

std::size_t DocumentoTexto::bytes_de_posicoes() const {
  return nos_.capacity() * sizeof(No) + nomes_.capacity() +
         quebras_.capacity() * sizeof(std::size_t);
}

std::string DocumentoTexto::localizar(const ErroLeitura& erro) const {
  const auto no = no_do_caminho(erro.caminho);
  const std::size_t lidos = no ? nos_[*no].fim : tamanho_;
  return fmt::format("{}{}", erro.mensagem, texto_posicao(linha_coluna(quebras_, lidos)));
}

}  // namespace engine::json
