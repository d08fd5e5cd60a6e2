/*
 * Builds the game screen's state from the resources and a save image, then keeps it current. nova
 * loads templates, tiles, planes and values once; copiar_estado later overwrites the changing part
 * from the running game, and aplicar_quadro_animacao overlays a single plane and the player's
 * position. The edit window's geometry lives in the screen's own copy of the configuration:
 * definir_retangulo rewrites it, and celula_no_ponto reads it to turn a pixel into a map cell.
 */
#include "core/tela_jogo/tela_jogo.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/telas/telas.hpp"
#include "rules/area_mapa.hpp"

namespace engine::core::tela_jogo {

namespace {

using I64 = std::int64_t;
namespace am = rules::area_mapa;

constexpr std::uint8_t TIPO_TABELA = 9;
// Order matters, not size: table 10 becomes tiles_terreno[0] and table 9 becomes tiles_terreno[1],
// the one drawn when TERRAINset is 1.
constexpr std::uint16_t TERRENO_PRIMEIRO = 10;
constexpr std::uint16_t TERRENO_SEGUNDO = 9;
constexpr std::array<std::uint16_t, 3> VIDA_SUPERFICIE{15, 16, 17};
constexpr std::array<std::uint16_t, 3> VIDA_NINHOS{18, 19, 20};
// Element type whose extra value ajustar_posicao counts as a border width.
constexpr std::uint8_t TIPO_BORDA = 15;

// Wraps to the low 16 bits instead of saturating.
std::int16_t s16(I64 v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

// The division drops an incomplete tile at the end of the buffer.
std::vector<Tile> como_tiles(std::span<const std::uint8_t> buffer) {
  std::vector<Tile> tiles(buffer.size() / formats::tiles::kBytesTile);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(i * formats::tiles::kBytesTile),
                formats::tiles::kBytesTile, tiles[i].begin());
  }
  return tiles;
}

// Counts of 16-pixel cells, truncating toward zero.
std::int32_t celulas(I64 soma16) {
  // The sum wraps to 16 bits before the division. Callers add 15 first so that a partial cell
  // counts as a whole one: 100 pixels give 115 / 16 = 7.
  return static_cast<std::int32_t>(s16(soma16) / 16);
}

}  // namespace

Resultado<std::vector<Tile>> TelaJogo::carregar_tiles_terreno(const recursos::Recursos& recursos,
                                                              std::uint16_t id) {
  auto bytes = recursos.objeto(id, TIPO_TABELA);
  if (!bytes) return falha(std::move(bytes.error()));
  constexpr std::size_t n = formats::tiles::kBytesTileEmpacotado;
  // Empty data needs its own test because 0 is a multiple of everything. The multiple check also
  // guarantees that each fixed-size span below stays inside the buffer.
  if (bytes->empty() || bytes->size() % n != 0)
    return falha("tileset has {} bytes, which is not a multiple of {}", bytes->size(), n);
  std::vector<Tile> tiles;
  tiles.reserve(bytes->size() / n);
  for (std::size_t i = 0; i < bytes->size(); i += n) {
    tiles.push_back(
        formats::tiles::desempacotar_tile(std::span<const std::uint8_t, n>(bytes->data() + i, n)));
  }
  return tiles;
}

Resultado<std::vector<Tile>> TelaJogo::carregar_tiles_vida(const recursos::Recursos& recursos,
                                                           std::array<std::uint16_t, 3> ids) {
  std::vector<Bytes> partes;
  // The three tables are unpacked together, so their order in ids carries through to the unpacker,
  // and one missing table fails the whole set.
  for (const std::uint16_t id : ids) {
    auto bytes = recursos.objeto(id, TIPO_TABELA);
    if (!bytes) return falha(std::move(bytes.error()));
    partes.push_back(std::move(*bytes));
  }
  auto buffer = formats::tiles::desempacotar_tilesets(partes);
  if (!buffer) return falha(std::move(buffer.error()));
  return como_tiles(*buffer);
}

Resultado<PartesBalao> TelaJogo::carregar_baloes(const recursos::Recursos& recursos) {
  auto tabelas = rules::baloes::carregar_tabelas(recursos);
  if (!tabelas) return falha(std::move(tabelas.error()));
  auto pecas = quintal_mapa::so_pecas::carregar(recursos, quintal_mapa::ARQUIVO_QUINTAL_MAPA);
  if (!pecas) return falha(std::move(pecas.error()));
  auto baloes = rules::baloes::Baloes::novo(recursos, *tabelas);
  return PartesBalao{*tabelas, std::move(*pecas), std::move(baloes)};
}

// Missing templates, tiles, planes or player data end the build with an error, while balloons and
// spider may be absent. The configuration must already hold its final position, since it is copied
// here.
Resultado<TelaJogo> TelaJogo::nova(const ConfigTelaJogo& config, const recursos::Recursos& recursos,
                                   const interface::Interface& interface,
                                   const formats::save::ImagemSave& imagem) {
  TelaJogo t;
  const std::uint16_t slot = interface.moldura.faixa.janela;
  auto faixa = telas::carregar_modelo(recursos, slot);
  if (!faixa) return falha(std::move(faixa.error()));
  const auto posicao = interface::Interface::posicao_janela(interface, slot, *faixa);
  if (!posicao) return falha("window {} has no position", slot);
  t.origem_faixa = {posicao->x, posicao->y};
  t.modelo_faixa = std::move(*faixa);

  auto edicao = telas::carregar_modelo(recursos, config.edicao.janela);
  if (!edicao) return falha(std::move(edicao.error()));
  const auto area = std::ranges::find(edicao->elementos, config.edicao.area,
                                      &formats::janela::ElementoJanela::nome);
  if (area == edicao->elementos.end())
    return falha("window {}: object {} does not exist", config.edicao.janela, config.edicao.area);
  // Copied out because the next line moves the template away, and the iterator must not be used
  // after that.
  const auto retangulo_area = area->retangulo;
  t.modelo_edicao = std::move(*edicao);

  auto vida = rules::vida::Vida::construir(imagem);
  if (!vida) return falha(std::move(vida.error()));
  t.vida = std::move(vida->vida);
  // This assignment replaces the whole list, so it has to stay ahead of the push_back calls below
  // or their notes would be lost.
  t.nao_desenhado = std::move(vida->avisos);

  auto terreno = imagem.ler_i16("TERRAINset");
  if (!terreno) return falha(std::move(terreno.error()));
  t.TERRAINset = *terreno;

  auto primeiro = carregar_tiles_terreno(recursos, TERRENO_PRIMEIRO);
  if (!primeiro) return falha(std::move(primeiro.error()));
  auto segundo = carregar_tiles_terreno(recursos, TERRENO_SEGUNDO);
  if (!segundo) return falha(std::move(segundo.error()));
  t.tiles_terreno = {std::move(*primeiro), std::move(*segundo)};

  auto amarela = imagem.ler_amarela();
  if (!amarela) return falha(std::move(amarela.error()));
  t.amarela = *amarela;
  // The unsigned cast catches negatives with the same test: -1 becomes 65535. The value is noted
  // and loading goes on.
  if (static_cast<std::uint16_t>(amarela->MePlane) >= 4)
    t.nao_desenhado.push_back(fmt::format("_MePlane = {}", amarela->MePlane));

  // The screen works without balloons or spider: a failed load leaves the member empty, desenhar
  // skips it, and the reason joins the notes reported with the frame.
  if (auto baloes = carregar_baloes(recursos)) {
    t.baloes = std::move(*baloes);
  } else {
    t.nao_desenhado.push_back(fmt::format("edit window balloons: {}", baloes.error()));
  }
  if (auto aranha = AranhaEdicao::carregar(recursos)) {
    t.aranha = std::move(*aranha);
  } else {
    t.nao_desenhado.push_back(fmt::format("edit window spider: {}", aranha.error()));
  }

  const auto zero = [&](std::string_view s) { return am::ler_i16_ou_zero(imagem, s); };
  // The image supplies no passo_palpos here, so it starts at 0 until copiar_estado takes it from
  // the running game.
  t.valores_aranha = {.SpidX = zero("SpidX"),
                      .SpidY = zero("SpidY"),
                      .SpidDir = zero("SpidDir"),
                      .SMode = zero("SMode"),
                      .Scycle = zero("Scycle"),
                      .passo_palpos = 0,
                      .ligada = zero("SpidOn") != 0,
                      .jogador = zero("MeMode") == 1};

  // The screen owns this copy; later changes by definir_retangulo do not reach the caller's
  // configuration.
  t.configuracao = config;

  auto superficie = carregar_tiles_vida(recursos, VIDA_SUPERFICIE);
  if (!superficie) return falha(std::move(superficie.error()));
  t.tiles_vida_superficie = std::move(*superficie);
  auto ninhos = carregar_tiles_vida(recursos, VIDA_NINHOS);
  if (!ninhos) return falha(std::move(ninhos.error()));
  t.tiles_vida_ninhos = std::move(*ninhos);

  // Planes are stored by their enum value, the same index desenhar uses, with the surface at 0.
  for (const AreaMapa a : {AreaMapa::Superficie, AreaMapa::NinhoPreto, AreaMapa::NinhoVermelho}) {
    auto plano = am::ler_plano(imagem, a);
    if (!plano) return falha(std::move(plano.error()));
    t.planos[static_cast<std::size_t>(a)] = std::move(*plano);
  }

  // Positional: the order must match the struct's fields and the same list in copiar_estado.
  t.valores_faixa = {zero("MeHealth"), zero("MeWarnHealth"), zero("HealthB"), zero("BlkWarnHealth"),
                     zero("HealthR"),  zero("BpopT"),        zero("RpopT")};

  const I64 a = interface.moldura.faixa.altura > 0 ? config.edicao.ajuste_area_com_faixa : 0;
  // Width 320 with an adjustment of -16 gives (304 + 15) / 16 = 19 columns.
  t.colunas = celulas(I64{retangulo_area.x1} - retangulo_area.x0 + a + 15);
  t.linhas = celulas(I64{retangulo_area.y1} - retangulo_area.y0 + a + 15);
  return t;
}

// Places the frame horizontally from its slot in the position table and snaps it to the interface
// profile's alignment. The vertical position is left as configured.
void TelaJogo::ajustar_posicao(ConfigTelaJogo& config, const LayoutJanela& modelo,
                               const interface::Interface& interface) {
  const std::uint16_t s = config.edicao.janela;
  // A slot without a position keeps the geometry from the data file.
  if (s >= interface.posicoes.size()) return;
  auto& moldura = config.edicao.moldura;
  const I64 e = moldura.espessura;
  I64 b = 0;
  if (!modelo.elementos.empty() && modelo.elementos.front().tipo == TIPO_BORDA)
    b = modelo.elementos.front().extra;
  // What gets aligned is the edge inside the border, so the thickness is added here and taken off
  // again after the rounding.
  I64 v = s16(I64{interface.posicoes[s].x} + b + e);
  const I64 g = interface.perfil.alinhamento_x;
  if (g >= 2) {
    const I64 n = v + g / 2;
    // Rounds to the nearest multiple of g. Division truncates toward zero, so negatives need their
    // own form to round down: with g 8, 21 gives 25 / 8 = 3 and so 24, while -13 gives -2 and so
    // -16.
    v = (n >= 0 ? n / g : -((-n + g - 1) / g)) * g;
  }
  const std::int16_t novo = s16(v - e);
  // The map area moves by the same distance as the frame, which keeps its place inside it.
  const I64 delta = I64{novo} - moldura.externo[0];
  moldura.externo[0] = novo;
  config.edicao.area_na_tela[0] = s16(config.edicao.area_na_tela[0] + delta);
}

// Takes the window's new outer rectangle, rewrites the frame and the map origin to match, and
// returns the new cell counts, which the screen also keeps.
std::pair<std::int32_t, std::int32_t> TelaJogo::definir_retangulo(TelaJogo& tela,
                                                                  formats::quadro::Retangulo r) {
  auto& m = tela.configuracao.edicao.moldura;
  const I64 e = m.espessura;
  const I64 t = m.altura_titulo;
  const I64 b = m.barra_rolagem;
  // r holds two corners, but externo holds a corner and a size.
  m.externo = {r.x0, r.y0, s16(I64{r.x1} - r.x0), s16(I64{r.y1} - r.y0)};
  // The map starts right at the client corner: past the border, the title and the one-pixel line
  // under it.
  tela.configuracao.edicao.area_na_tela = {s16(r.x0 + e), s16(r.y0 + e + t + 1)};
  // A window too small for any cell, even one with a negative inner size, still counts as one.
  const auto pelo_menos_um = [](std::int32_t n) { return n < 2 ? 1 : n; };
  // Both borders and the scroll bar come off before rounding up: width 210, border 4 and bar 17
  // leave 185 pixels, so 12 columns, the last one partial. The rows also lose the title and its
  // line.
  tela.colunas = pelo_menos_um(celulas(I64{r.x1} - r.x0 - 2 * e - b + 15));
  tela.linhas = pelo_menos_um(celulas(I64{r.y1} - r.y0 - 2 * e - t - b - 1 + 15));
  return {tela.colunas, tela.linhas};
}

std::optional<std::pair<std::int32_t, std::int32_t>> TelaJogo::celula_no_ponto(
    const TelaJogo& tela, std::int32_t px, std::int32_t py, const edicao::VistaEdicao& vista) {
  const auto& m = tela.configuracao.edicao.moldura;
  const I64 x = m.externo[0];
  const I64 y = m.externo[1];
  const I64 w = m.externo[2];
  const I64 h = m.externo[3];
  const I64 e = m.espessura;
  const I64 t = m.altura_titulo;
  const I64 b = m.barra_rolagem;
  // The point must lie in the client area, whose far edges stop short of the scroll bars and the
  // border.
  if (!(s16(x + e) <= px && px < s16(x + w - (e + b)))) return std::nullopt;
  if (!(s16(y + e + t + 1) <= py && py < s16(y + h - (e + b)))) return std::nullopt;
  const I64 dx = I64{px} - tela.configuracao.edicao.area_na_tela[0];
  const I64 dy = I64{py} - tela.configuracao.edicao.area_na_tela[1];
  // The map origin can lie inside the client area. Without this test an offset of -5 would divide
  // to 0 and pass for the first cell.
  if (dx < 0 || dy < 0) return std::nullopt;
  const I64 c = dx / 16;
  const I64 l = dy / 16;
  if (c >= vista.colunas || l >= vista.linhas) return std::nullopt;
  I64 cy = l + vista.y;
  I64 cx = c + vista.x;
  // Rows from 64 on continue in the columns 64 further right: column 10, row 70 becomes column 74,
  // row 6.
  if (cy >= 64) {
    cx += 64;
    cy &= 63;
  }
  // The surface wraps at 128 columns and the nests at 64, so in a nest the 64 added above drops
  // out again: 74 & 63 is 10.
  cx &= vista.area == AreaMapa::Superficie ? 127 : 63;
  return std::pair{static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy)};
}

// Overwrites all that the running game changes on the screen, and leaves templates, tiles,
// configuration, title and notes alone.
void TelaJogo::copiar_estado(TelaJogo& tela, const rules::estado::Estado& e) {
  const auto copiar = [](Bytes& para, const rules::grade::Grade& de) {
    para.assign(de.dados().begin(), de.dados().end());
  };
  copiar(tela.planos[0], e.MapA);
  copiar(tela.planos[1], e.ninho_preto.Map);
  copiar(tela.planos[2], e.ninho_vermelho.Map);
  copiar(tela.vida.superficie, e.LifeMapA);
  copiar(tela.vida.ninho_preto, e.ninho_preto.LifeMap);
  copiar(tela.vida.ninho_vermelho, e.ninho_vermelho.LifeMap);
  // CheiroVisivel indexes this list, so its order is part of the meaning of that number. A value
  // outside 0 to 4 removes the layer.
  const std::array<const rules::grade::Grade*, 5> cheiros{&e.PherMapA, &e.PherMapBN, &e.PherMapBT,
                                                          &e.PherMapRN, &e.PherMapRT};
  if (e.CheiroVisivel >= 0 && e.CheiroVisivel <= 4) {
    const auto& c = *cheiros[static_cast<std::size_t>(e.CheiroVisivel)];
    tela.cheiro = Bytes(c.dados().begin(), c.dados().end());
  } else {
    tela.cheiro.reset();
  }
  const auto& a = e.amarela;
  tela.valores_faixa = {a.MeHealth,
                        a.MeWarnHealth,
                        e.colonia_preta.Health,
                        e.BlkWarnHealth,
                        e.colonia_vermelha.Health,
                        e.colonia_preta.PopT,
                        e.colonia_vermelha.PopT};
  const auto& s = e.aranha;
  tela.valores_aranha = {.SpidX = s.SpidX,
                         .SpidY = s.SpidY,
                         .SpidDir = s.SpidDir,
                         .SMode = s.SMode,
                         .Scycle = s.Scycle,
                         .passo_palpos = e.QuadroAranha,
                         .ligada = s.SpidOn != 0,
                         .jogador = a.MeMode == 1};
  // Positional like valores_faixa above: the order must follow the fields of the target struct.
  tela.amarela = {a.MeMode, a.MePlane, a.MeLocX, a.MeLocY, a.MeType, a.MeDir, a.MeEgg, a.MeBase};
  const auto& balao = e.baloes.balao;
  tela.ancora_balao = {balao.x, balao.y, balao.plano, balao.texto};
  tela.falante = balao.tipo;
  tela.TERRAINset = e.TERRAINset;
}

// Shows one recorded frame of a single plane. The other planes, the strip's values, the spider and
// the pheromone layer stay as last set.
void TelaJogo::aplicar_quadro_animacao(TelaJogo& tela, std::int32_t area,
                                       const rules::estado::Instantaneo& quadro) {
  // Areas count from 1 here: 2 and 3 are the nests, and any other number falls back to the
  // surface.
  const AreaMapa a = area == 2   ? AreaMapa::NinhoPreto
                     : area == 3 ? AreaMapa::NinhoVermelho
                                 : AreaMapa::Superficie;
  const auto i = static_cast<std::size_t>(a);
  tela.planos[i].assign(quadro.terreno.dados().begin(), quadro.terreno.dados().end());
  Bytes& camada = a == AreaMapa::Superficie   ? tela.vida.superficie
                  : a == AreaMapa::NinhoPreto ? tela.vida.ninho_preto
                                              : tela.vida.ninho_vermelho;
  camada.assign(quadro.ocupantes.dados().begin(), quadro.ocupantes.dados().end());
  // Stores the area number as passed, without the fallback applied above.
  tela.amarela.MePlane = static_cast<std::int16_t>(area);
  tela.amarela.MeLocX = quadro.MeLocX;
  tela.amarela.MeLocY = quadro.MeLocY;
  tela.amarela.MeType = quadro.MeType;
  tela.amarela.MeDir = quadro.MeDir;
  tela.amarela.MeEgg = quadro.MeEgg;
  tela.amarela.MeBase = quadro.MeBase;
}

}  // namespace engine::core::tela_jogo
