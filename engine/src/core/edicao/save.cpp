// The edit view as read from a saved-game image: the saved plane and origin, the remembered
// points and, on request, the yellow ant's position.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "core/edicao/edicao.hpp"

namespace engine::core::edicao {

namespace {

using formats::save::ImagemSave;

// The remembered point of planes 0..3.
constexpr std::array<std::string_view, 4> SIMBOLOS_PONTO{"YMapPnt", "AMapPnt", "BMapPnt",
                                                         "RMapPnt"};

// A saved point: x in the low 16 bits, y in the high 16 bits, both signed.
PontoVista dividir(std::int32_t v) {
  // Masking and shifting on the unsigned copy treats the value as plain bits, and the narrowing
  // casts then give each half its sign back: 0xFFFE0005 becomes x = 5, y = -2.
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<std::int16_t>(u & 0xFFFFu), static_cast<std::int16_t>(u >> 16)};
}

Resultado<PontoVista> ler_ponto(const ImagemSave& imagem, std::string_view simbolo) {
  auto v = imagem.ler_i32(simbolo);
  if (!v) return std::unexpected(std::move(v.error()));
  return dividir(*v);
}

}  // namespace

// Builds the view from the saved plane and origin alone, then pulls the origin back so that a
// window of c by l tiles stays on the map. An unreadable symbol or a plane outside 0..3 ends the
// read with an error.
Resultado<VistaEdicao> VistaEdicao::ler_do_save(const ImagemSave& imagem, std::int32_t c,
                                                std::int32_t l) {
  auto plano = imagem.ler_i16("MapPlane");
  if (!plano) return std::unexpected(std::move(plano.error()));
  // The unsigned cast turns a negative plane into a large number (-1 becomes 65535), so one
  // comparison refuses both ends.
  if (static_cast<std::uint16_t>(*plano) > 3) return falha("unknown _MapPlane = {}", *plano);
  auto origem = ler_ponto(imagem, "MapPnt");
  if (!origem) return std::unexpected(std::move(origem.error()));

  VistaEdicao v;
  v.plano = *plano;
  // Planes 0 and 1 share the surface area, while 2 and 3 become the enumerators of value 1 and 2.
  // The numeric order of AreaMapa therefore matters here.
  v.area = *plano <= 1 ? AreaMapa::Superficie : static_cast<AreaMapa>(*plano - 1);
  v.colunas = c;
  v.linhas = l;
  const std::int64_t W = v.largura();
  std::int64_t x = origem->x;
  // A window running past the right edge is moved to end on it: with W = 120 and c = 20, x = 110
  // becomes 100.
  if (x + c > W) x = W - c;
  std::int64_t y = origem->y;
  if (y + l >= rules::area_mapa::ALTURA + 1) y = std::int64_t{rules::area_mapa::ALTURA} - l;
  // A negative window size can push the origin past the int32 range; it is stored saturated.
  constexpr std::int64_t MAXIMO = std::numeric_limits<std::int32_t>::max();
  // The clamp comes after the edge correction because a window larger than the map yields a
  // negative origin there: W = 120 and c = 150 give -30, stored as 0.
  v.x = static_cast<std::int32_t>(std::clamp<std::int64_t>(x, 0, MAXIMO));
  v.y = static_cast<std::int32_t>(std::clamp<std::int64_t>(y, 0, MAXIMO));
  return v;
}

Resultado<VistaEdicao> ler_vista_edicao(const ImagemSave& imagem, bool com_amarela,
                                        std::int32_t largura, std::int32_t altura) {
  auto v = VistaEdicao::ler_do_save(imagem, largura, altura);
  // This return also passes on a failed read. Without the ant, the saved origin stands as
  // corrected.
  if (!v || !com_amarela) return v;
  auto amarela = imagem.ler_amarela();
  if (!amarela) return std::unexpected(std::move(amarela.error()));
  auto lido = imagem.ler_i16("MapPlane");
  if (!lido) return std::unexpected(std::move(lido.error()));

  const auto plano = static_cast<std::uint16_t>(*lido);
  // When the ant is on the displayed plane the view follows her position; otherwise it follows the
  // point remembered for that plane.
  if (plano == static_cast<std::uint16_t>(amarela->MePlane)) {
    if (plano != 0) v->centralizar(amarela->MeLocX, amarela->MeLocY);
    v->centralizar(amarela->MeLocX, amarela->MeLocY);
    return v;
  }
  // Guards the table index below on its own, although ler_do_save has already refused planes above
  // 3.
  if (plano >= SIMBOLOS_PONTO.size()) return falha("plane has no remembered point");
  auto ponto = ler_ponto(imagem, SIMBOLOS_PONTO[plano]);
  if (!ponto) return std::unexpected(std::move(ponto.error()));
  // Plane 0 keeps the origin set by ler_do_save, yet its point is still read above, so an
  // unreadable YMapPnt fails here too.
  if (plano != 0) v->centralizar(ponto->x, ponto->y);
  return v;
}

Resultado<VistaMapaSalva> VistaMapaSalva::ler(const ImagemSave& imagem, bool com_amarela,
                                              std::int32_t largura, std::int32_t altura) {
  auto vista = ler_vista_edicao(imagem, com_amarela, largura, altura);
  if (!vista) return std::unexpected(std::move(vista.error()));
  VistaMapaSalva r;
  r.vista = *vista;
  // All four points are required, whichever plane is displayed; the first unreadable one fails the
  // whole read.
  for (std::size_t p = 0; p < SIMBOLOS_PONTO.size(); ++p) {
    auto ponto = ler_ponto(imagem, SIMBOLOS_PONTO[p]);
    if (!ponto) return std::unexpected(std::move(ponto.error()));
    r.pontos[p] = *ponto;
  }
  if (com_amarela) {
    auto amarela = imagem.ler_amarela();
    if (!amarela) return std::unexpected(std::move(amarela.error()));
    const auto plano = static_cast<std::uint16_t>(amarela->MePlane);
    // The ant's present position replaces the remembered point of the plane she is on. A plane
    // outside the table leaves the four saved points as they were read.
    if (plano < r.pontos.size()) r.pontos[plano] = {amarela->MeLocX, amarela->MeLocY};
  }
  auto plano = imagem.ler_i16("MapPlane");
  if (!plano) return std::unexpected(std::move(plano.error()));
  r.plano = static_cast<std::uint16_t>(*plano);
  return r;
}

Resultado<VistaEdicao> ler_vista_mapa(const ImagemSave& imagem, bool com_amarela,
                                      std::int32_t colunas, std::int32_t linhas) {
  auto salva = VistaMapaSalva::ler(imagem, com_amarela, colunas, linhas);
  if (!salva) return std::unexpected(std::move(salva.error()));
  VistaEdicao v = salva->vista;
  v.pontos = salva->pontos;
  v.plano = static_cast<std::int16_t>(salva->plano);  // 0..3, checked by ler_do_save
  return v;
}

}  // namespace engine::core::edicao
