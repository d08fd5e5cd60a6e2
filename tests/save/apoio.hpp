#pragma once
// Layouts and images for the saved-game tests: the layout that holds exactly the state's blocks,
// one-defect variants of it, and small writers of values into an image by symbol.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "fixture/dados_do_projeto.hpp"
#include "formats/save.hpp"
#include "rules/estado/estado.hpp"
#include "rules/estado/save.hpp"

namespace apoio {

namespace save = engine::formats::save;
namespace es = engine::rules::estado;

// The layout of every mapped block at a new state's sizes, each as count × element size.
inline save::LayoutSave layout_padrao() {
  const es::Estado e = es::Estado::novo();
  save::LayoutSave l;
  for (const es::CampoSave& c : es::campos_save()) {
    save::BlocoLayout b{std::string(c.simbolo), c.contagem, es::largura(c.elemento), std::nullopt};
    if (c.contagem == 0) b = {std::string(c.simbolo), c.tamanho(e), 1, std::nullopt};
    l.total_bytes += b.count * b.tamanho;
    l.blocos.push_back(std::move(b));
  }
  return l;
}

inline std::size_t posicao(const save::LayoutSave& l, std::string_view simbolo) {
  for (std::size_t i = 0; i < l.blocos.size(); ++i)
    if (l.blocos[i].simbolo == simbolo) return i;
  throw std::logic_error("no such block in the test layout");
}

// The layout with one block resized to `count` × `tamanho`, total_bytes following.
inline save::LayoutSave redimensionar(save::LayoutSave l, std::string_view simbolo,
                                      std::uint64_t count, std::uint64_t tamanho) {
  save::BlocoLayout& b = l.blocos[posicao(l, simbolo)];
  l.total_bytes = l.total_bytes - b.count * b.tamanho + count * tamanho;
  b.count = count;
  b.tamanho = tamanho;
  return l;
}

// The layout without the named blocks, total_bytes following.
inline save::LayoutSave sem(save::LayoutSave l, std::initializer_list<std::string_view> simbolos) {
  for (std::string_view s : simbolos) {
    const std::size_t i = posicao(l, s);
    l.total_bytes -= l.blocos[i].count * l.blocos[i].tamanho;
    l.blocos.erase(l.blocos.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return l;
}

// The layout with a block renamed.
inline save::LayoutSave renomear(save::LayoutSave l, std::string_view de, std::string para) {
  l.blocos[posicao(l, de)].simbolo = std::move(para);
  return l;
}

inline save::ImagemSave imagem_zero(const save::LayoutSave& l) {
  auto im = save::ImagemSave::nova(l, engine::Bytes(l.total_bytes, 0));
  if (!im) throw std::logic_error(im.error());
  return std::move(*im);
}

// Writes the bytes at the start of the block.
inline void por(save::ImagemSave& im, std::string_view simbolo,
                std::initializer_list<std::uint8_t> bytes) {
  auto b = im.bloco_mut(simbolo);
  if (!b || b->size() < bytes.size()) throw std::logic_error("block too small in the test");
  std::size_t i = 0;
  for (std::uint8_t v : bytes) (*b)[i++] = v;
}

inline void por_i16(save::ImagemSave& im, std::string_view simbolo, std::int16_t v,
                    std::size_t elemento = 0) {
  auto b = im.bloco_mut(simbolo);
  const auto u = static_cast<std::uint16_t>(v);
  (*b)[elemento * 2] = static_cast<std::uint8_t>(u & 0xFF);
  (*b)[elemento * 2 + 1] = static_cast<std::uint8_t>(u >> 8);
}

inline engine::Bytes bytes_do_bloco(const save::ImagemSave& im, std::string_view simbolo) {
  const auto b = im.bloco(simbolo);
  if (!b) throw std::logic_error("no such block in the test image");
  return engine::Bytes(b->begin(), b->end());
}

// The shipped layout file.
inline std::filesystem::path layout_enviado() {
  return fixture::pasta_data() / "save_layout.json";
}

}  // namespace apoio
