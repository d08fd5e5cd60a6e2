#pragma once
// The 8-bit palette drawing surface that every window, view and export draws into, and the
// rectangle type of the window system. Every primitive clips silently and never fails.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/base.hpp"
#include "formats/bitmap.hpp"
#include "formats/bytes.hpp"
#include "formats/fonte.hpp"

namespace engine::formats::quadro {

struct Retangulo {
  std::int16_t x0 = 0;
  std::int16_t y0 = 0;
  std::int16_t x1 = 0;
  std::int16_t y1 = 0;

  friend bool operator==(const Retangulo&, const Retangulo&) = default;
};

struct Quadro {
  Bytes pixels;  // palette indices, pixel (x, y) at y * largura + x
  std::size_t largura = 0;
  std::size_t altura = 0;
  std::optional<Retangulo> recorte;  // far edges exclusive

  static Quadro novo(std::size_t largura, std::size_t altura, std::uint8_t cor);

  // Fills, inversion, the dotted outline and the bevel exclude the right and bottom edges; the
  // plain and XOR outlines include them.
  void preencher(Retangulo r, std::uint8_t cor_a, std::uint8_t cor_b);
  void inverter(Retangulo r);
  void contorno(Retangulo r, std::uint8_t cor);
  void contorno_pontilhado(Retangulo r, std::uint8_t cor);
  void contorno_xor(Retangulo r, std::uint8_t cor, unsigned fase);
  void relevo(Retangulo r, std::uint8_t aneis, bool afundado);
  void linha(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint8_t cor);

  void desenhar(const formats::bitmap::Bitmap& imagem, std::int32_t x, std::int32_t y);
  void desenhar_transparente(const formats::bitmap::Bitmap& imagem, std::int32_t x, std::int32_t y,
                             std::uint8_t transparente);
  void desenhar_ladrilho(std::span<const std::uint8_t, 256> ladrilho, std::int32_t x,
                         std::int32_t y, bool transparente, std::uint8_t cor_transparente);

  // One line of text (font codes); alignment 1 left, 2 right, 3 centred on a solid band, other
  // values centred.
  void escrever(Retangulo r, const formats::fonte::Fonte& fonte, formats::Span texto,
                std::uint16_t alinhamento, std::uint8_t cor_texto, std::uint8_t cor_fundo);

  // The ink of one line of text (font codes) in `cor` with its top-left at (x, y); the other
  // pixels of its box are left as they are.
  void escrever_tinta(const formats::fonte::Fonte& fonte, formats::Span texto, std::int64_t x,
                      std::int64_t y, std::uint8_t cor);

  // Direction 0 up, 1 down, 2 left, 3 right; only r.x0 and r.y0 are used.
  void seta_rolagem(Retangulo r, std::uint8_t direcao, std::uint8_t cor);
  void glifo_restaurar(std::int16_t x, std::int16_t y, std::uint8_t cor);
  // A Windows 3.1 push-button face: the fill, a one-pixel highlight along the top and left and a
  // two-pixel shadow along the bottom and right.
  void botao(Retangulo r, std::uint8_t cor_face, std::uint8_t cor_claro, std::uint8_t cor_escuro);

  // The pixel at (x, y), or nothing outside the surface (the clip is not consulted).
  std::optional<std::uint8_t> pixel(std::int64_t x, std::int64_t y) const;
};

// The pixels a primitive may write, far edges exclusive: the surface as far as its pixel list
// reaches (a hand-built one may hold fewer than its size says), cut by the clip.
struct AreaGravavel {
  std::int64_t x0 = 0;
  std::int64_t y0 = 0;
  std::int64_t x1 = 0;
  std::int64_t y1 = 0;

  bool vazia() const { return x0 >= x1 || y0 >= y1; }
  bool contem(std::int64_t x, std::int64_t y) const {
    return x >= x0 && x < x1 && y >= y0 && y < y1;
  }
};

AreaGravavel area_gravavel(const Quadro& q);

}  // namespace engine::formats::quadro
