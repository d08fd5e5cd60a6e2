#include "base/escrita.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace engine::escrita {

namespace {

void recuo(std::string& saida, std::size_t nivel) {
  saida.append(2 * nivel, ' ');
}

}  // namespace

Objeto::Objeto(std::string& texto, std::size_t nivel) : texto_(texto), nivel_(nivel) {
  texto_ += '{';
}

void Objeto::chave(std::string_view nome) {
  texto_ += tem_campos_ ? ",\n" : "\n";
  tem_campos_ = true;
  recuo(texto_, nivel_ + 1);
  anexar_texto(texto_, nome);
  texto_ += ": ";
}

void Objeto::fechar() {
  if (tem_campos_) {
    texto_ += '\n';
    recuo(texto_, nivel_);
  }
  texto_ += '}';
}

void anexar_texto(std::string& saida, std::string_view texto) {
  saida += nlohmann::json(std::string(texto))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void campo_bool(Objeto& objeto, std::string_view chave, bool valor) {
  objeto.chave(chave);
  objeto.texto() += valor ? "true" : "false";
}

void campo_bool_opcional(Objeto& objeto, std::string_view chave, const std::optional<bool>& valor) {
  objeto.chave(chave);
  objeto.texto() += !valor ? "null" : *valor ? "true" : "false";
}

void campo_texto(Objeto& objeto, std::string_view chave, std::string_view valor) {
  objeto.chave(chave);
  anexar_texto(objeto.texto(), valor);
}

void campo_texto_opcional(Objeto& objeto, std::string_view chave,
                          const std::optional<std::string>& valor) {
  objeto.chave(chave);
  if (valor)
    anexar_texto(objeto.texto(), *valor);
  else
    objeto.texto() += "null";
}

void campo_numero_opcional(Objeto& objeto, std::string_view chave,
                           const std::optional<std::uint64_t>& valor) {
  objeto.chave(chave);
  objeto.texto() += valor ? fmt::format("{}", *valor) : std::string("null");
}

void campo_par_opcional(Objeto& objeto, std::string_view chave,
                        const std::optional<std::pair<std::uint32_t, std::uint32_t>>& valor) {
  objeto.chave(chave);
  std::string& t = objeto.texto();
  if (!valor) {
    t += "null";
    return;
  }
  const std::size_t n = objeto.nivel_dos_campos();
  t += "[\n";
  recuo(t, n + 1);
  t += fmt::format("{},\n", valor->first);
  recuo(t, n + 1);
  t += fmt::format("{}\n", valor->second);
  recuo(t, n);
  t += ']';
}

void campo_lista_textos(Objeto& objeto, std::string_view chave,
                        std::span<const std::string> valores) {
  objeto.chave(chave);
  std::string& t = objeto.texto();
  if (valores.empty()) {
    t += "[]";
    return;
  }
  const std::size_t n = objeto.nivel_dos_campos();
  t += '[';
  for (std::size_t i = 0; i < valores.size(); ++i) {
    t += i == 0 ? "\n" : ",\n";
    recuo(t, n + 1);
    anexar_texto(t, valores[i]);
  }
  t += '\n';
  recuo(t, n);
  t += ']';
}

}  // namespace engine::escrita
