/*
 * Renders one plane of the game into an image of one-byte colour codes, then draws that image at
 * four times its size with sprites and the edit rectangle on top. Loading comes first, since the
 * configured tables turn cell bytes into codes. The update functions render into a working image
 * when the tick, the plane or an invalid image calls for it, and copy it to the shown image under
 * their own conditions. Drawing reads only the shown image, so a fresh render can stay unseen for
 * a while. The point lookup reverses the drawing geometry.
 */
#include "core/janela_mapa/janela_mapa.hpp"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

#include "base/json.hpp"
#include "core/telas/telas.hpp"
#include "formats/texto.hpp"
#include "recursos/json.hpp"

namespace jm = engine::core::janela_mapa;

template <>
struct engine::json::Registro<jm::ConfigMapa> {
  using R = jm::ConfigMapa;
  static constexpr std::string_view nome = "ConfigMapa";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("janela", &R::janela), obrigatorio("objeto_area", &R::objeto_area),
      obrigatorio("lista_titulos", &R::lista_titulos), obrigatorio("ctab", &R::ctab),
      obrigatorio("htab", &R::htab), obrigatorio("ltab", &R::ltab),
      obrigatorio("ctab_r", &R::ctab_r), obrigatorio("blocos", &R::blocos),
      obrigatorio("conv", &R::conv), obrigatorio("bitmap_aranha", &R::bitmap_aranha),
      obrigatorio("bitmap_pe", &R::bitmap_pe), obrigatorio("bitmap_cortador", &R::bitmap_cortador),
      obrigatorio("cor_transparente", &R::cor_transparente),
      obrigatorio("espessura_cursor", &R::espessura_cursor),
      obrigatorio("botoes_cheiro", &R::botoes_cheiro));
};

namespace engine::core::janela_mapa {

namespace {

using I64 = std::int64_t;
using formats::quadro::Retangulo;
using rules::grade::Grade;

// Clamps where a plain cast would wrap: 40000 becomes 32767, so a rectangle far outside the frame
// keeps its edges in order.
std::int16_t para16(I64 v) {
  return static_cast<std::int16_t>(std::clamp<I64>(v, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

Retangulo ret(I64 x0, I64 y0, I64 x1, I64 y1) {
  return {para16(x0), para16(y0), para16(x1), para16(y1)};
}

// A cell outside the grid reads as 0. The upper bounds are tested before the casts because a
// larger value would be narrowed to another, possibly valid, coordinate.
std::uint8_t celula(const Grade& g, I64 x, I64 y) {
  if (x < 0 || y < 0 || x > std::numeric_limits<std::int32_t>::max() ||
      y > std::numeric_limits<std::int32_t>::max())
    return 0;
  return g.ler(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)).value_or(0);
}

// An index past the table leaves the destination as it was, so a short table in the configuration
// keeps the pixel's earlier value.
template <class V>
void escrever_de(std::uint8_t& destino, const V& tabela, std::size_t indice) {
  if (indice < tabela.size()) destino = tabela[indice];
}

// Null means that the kind is not a scent map, and the renderer then goes on to the yard.
const Grade* mapa_de_cheiro(const rules::estado::Estado& e, std::int16_t tipo) {
  switch (tipo) {
    case 4:
      return &e.PherMapBN;
    case 5:
      return &e.PherMapBT;
    case 6:
      return &e.PherMapRN;
    case 7:
      return &e.PherMapRT;
    case 8:
      return &e.PherMapA;
    default:
      return nullptr;
  }
}

// The inverted outline: four bands of thickness e that never overlap.
void bandas(Quadro& q, I64 esq, I64 topo, I64 dir, I64 base, I64 e) {
  // The top and bottom bands take the full width and the side bands only the rows between them.
  // With e 2 and rows 0 to 20 the sides cover 2 to 18; a corner inverted twice would show its
  // original colour again.
  q.inverter(ret(esq, topo, dir, topo + e));
  q.inverter(ret(esq, base - e, dir, base));
  q.inverter(ret(esq, topo + e, esq + e, base - e));
  q.inverter(ret(dir - e, topo + e, dir, base - e));
}

}  // namespace

Resultado<ConfigMapa> ConfigMapa::ler_json(const json::Json& valor) {
  return json::ler<ConfigMapa>(valor);
}

std::uint8_t cor_do_codigo(const ConfigMapa& config, std::uint8_t codigo) {
  if (codigo < 16) return codigo;
  // Code 18 is pattern 2, and its first byte is the answer.
  const std::size_t p = codigo - 16u;
  return p < config.blocos.size() ? config.blocos[p][0] : 0;
}

Resultado<JanelaMapa> JanelaMapa::carregar(const recursos::Recursos& recursos) {
  auto dado = recursos.carregar_json(ARQUIVO_MAPA, recursos::Rigor::chaves_unicas);
  if (!dado) return falha(std::move(dado.error()));
  auto config = ConfigMapa::ler_json(dado->valor);
  if (!config) return falha("{}: {}", dado->descricao, config.error());
  JanelaMapa j;
  j.config = std::move(*config);
  const auto carregar_de = [&](I64 primeiro, I64 quantos) {
    for (I64 i = 0; i < quantos; ++i) {
      const I64 id = primeiro + i;
      // The id is held in 64 bits so that it cannot wrap to an unrelated picture: a first id of
      // 65534 tries 65534 and 65535 and skips the rest.
      if (id > 0xFFFF) continue;
      // A picture that fails to load is left out without an error; desenhar looks each one up and
      // draws nothing for a missing id.
      if (auto b = telas::carregar_bitmap(recursos, static_cast<std::uint16_t>(id)))
        j.bitmaps.emplace(id, std::move(*b));
    }
  };
  carregar_de(j.config.bitmap_aranha, 8);
  carregar_de(j.config.bitmap_pe, 4);
  carregar_de(j.config.bitmap_cortador, 2);
  for (const Bytes& t : recursos.lista_de_textos(j.config.lista_titulos))
    j.titulos.push_back(formats::texto::latin1_para_utf8(t));
  return j;
}

std::string JanelaMapa::titulo(const JanelaMapa& janela, const rules::estado::Estado& estado) {
  const std::int16_t m = estado.vista_mapa.MapMode;
  if (m < 0 || static_cast<std::size_t>(m) >= janela.titulos.size()) return {};
  return janela.titulos[static_cast<std::size_t>(m)];
}

void JanelaMapa::renderizar_plano(const ConfigMapa& c, const rules::estado::Estado& e,
                                  std::int16_t tipo, bool acumular,
                                  std::span<std::uint8_t> imagem) {
  // The pixel accessor below checks no bounds, so a short span is refused before the first write.
  if (imagem.size() < BYTES_IMAGEM) return;
  if (!acumular) std::fill_n(imagem.begin(), BYTES_IMAGEM, std::uint8_t{0});
  const auto em = [&](std::size_t x, std::size_t y) -> std::uint8_t& {
    return imagem[y * COLUNAS_IMAGEM + x];
  };
  if (tipo == 2 || tipo == 3) {
    const auto& ninho = tipo == 2 ? e.ninho_preto : e.ninho_vermelho;
    for (std::size_t y = 0; y < LINHAS_IMAGEM; ++y) {
      for (std::size_t i = 0; i < COLUNAS_IMAGEM; ++i) {
        // The 64 nest columns sit in image columns 32 to 95: image column 40 is nest column 8, and
        // the columns on either side become the bands.
        const I64 x = static_cast<I64>(i) - 32;
        std::uint8_t& p = em(i, y);
        if (x < 0 || x >= 64) {
          p = c.conv[15];
          continue;
        }
        const std::uint8_t o = celula(ninho.LifeMap, x, static_cast<I64>(y));
        // An empty cell keeps its old pixel while accumulating, which is how earlier occupants
        // remain as trails.
        if (acumular && o == 0) continue;
        // 254 and 255 must be tested before the wider range, or they would take the colour meant
        // for 128 to 253.
        if (o == 254 || o == 255) {
          p = c.conv[1];
        } else if (o >= 128) {
          p = c.conv[3];
        } else if (o > 0) {
          p = c.conv[15];
        } else {
          escrever_de(p, c.ctab_r, celula(ninho.Map, x, static_cast<I64>(y)) / 4u);
        }
      }
    }
    return;
  }
  if (const Grade* cheiro = mapa_de_cheiro(e, tipo)) {
    for (std::size_t y = 0; y < LINHAS_IMAGEM; ++y) {
      for (std::size_t i = 0; i < COLUNAS_IMAGEM; ++i) {
        // Each scent cell covers 2 x 2 image pixels. Zero gets its own colour; other strengths
        // fall into 16 patterns, so 200 gives 16 + 12 = 28. Every pixel is rewritten, so
        // accumulating has no effect here.
        const std::uint8_t v = celula(*cheiro, static_cast<I64>(i / 2), static_cast<I64>(y / 2));
        em(i, y) = v == 0 ? c.conv[11] : static_cast<std::uint8_t>(16 + (v >> 4));
      }
    }
    return;
  }
  const auto& terreno = e.TERRAINset != 0 ? c.htab : c.ctab;
  for (std::size_t y = 0; y < LINHAS_IMAGEM; ++y) {
    for (std::size_t x = 0; x < COLUNAS_IMAGEM; ++x) {
      std::uint8_t& p = em(x, y);
      const std::uint8_t o = celula(e.LifeMapA, static_cast<I64>(x), static_cast<I64>(y));
      if (o != 0) {
        // Occupants share a colour in groups of eight: bytes 16 to 23 all read entry 2.
        escrever_de(p, c.ltab, o / 8u);
      } else if (!acumular) {
        escrever_de(p, terreno, celula(e.MapA, static_cast<I64>(x), static_cast<I64>(y)));
      }
    }
  }
}

namespace {

// Renders when needed; true when the image was not valid before or the tick is the same.
bool renderizar_se_preciso(JanelaMapa& j, const rules::estado::Estado& e, bool acumular,
                           bool& ja_em_dia) {
  const bool mesmo_tick = j.valida && j.tempo_desenhado == e.GameTime;
  const std::int16_t plano = e.vista_mapa.MapPlane;
  // While the image stays valid, only a change of MapPlane gets past this test within one tick; a
  // change of MapMode alone waits for the next tick.
  if (mesmo_tick && j.tipo_desenhado && j.plano_visto == plano) {
    ja_em_dia = true;
    return false;
  }
  ja_em_dia = false;
  // Read before the flag is set below, because the result depends on the earlier state.
  const bool valida_antes = j.valida;
  // A repeated tick takes the kind from MapPlane, a new tick from MapMode.
  const std::int16_t tipo = mesmo_tick ? plano : e.vista_mapa.MapMode;
  // Accumulating over an image of another kind would mix two planes, so it is allowed only when
  // the kind is unchanged.
  const bool acumula = acumular && j.tipo_desenhado && *j.tipo_desenhado == tipo;
  JanelaMapa::renderizar_plano(j.config, e, tipo, acumula, j.imagem);
  j.tipo_desenhado = tipo;
  j.plano_visto = plano;
  j.valida = true;
  j.tempo_desenhado = e.GameTime;
  return !valida_antes || mesmo_tick;
}

}  // namespace

// The first render is shown at once. If the tick then goes from 5 to 6, the next call renders 6
// but leaves 5 on show.
void JanelaMapa::atualizar_imagem(JanelaMapa& j, const rules::estado::Estado& e, bool acumular) {
  bool em_dia = false;
  if (renderizar_se_preciso(j, e, acumular, em_dia)) j.imagem_mostrada = j.imagem;
}

void JanelaMapa::atualizar_imagem_para_quadro(JanelaMapa& j, const rules::estado::Estado& e,
                                              bool acumular, bool publicar) {
  bool em_dia = false;
  const bool mostrar = renderizar_se_preciso(j, e, acumular, em_dia);
  // Publishing copies the working image even when nothing was rendered in this call, which brings
  // out a render held back earlier.
  if (mostrar || publicar) j.imagem_mostrada = j.imagem;
}

void JanelaMapa::desenhar(const JanelaMapa& j, Quadro& q, Ponto16 o, const rules::estado::Estado& e,
                          const edicao::VistaEdicao& vista, bool rastros) {
  const auto antes = q.recorte;
  const I64 ox = o.x;
  const I64 oy = o.y;
  // This replaces the caller's clip instead of narrowing it, and it also bounds the sprites and
  // the outline.
  q.recorte = ret(ox, oy, ox + 512, oy + 256);
  const auto& c = j.config;
  // The writable box once, then every visible pixel of the 4 x 4 cells written straight.
  I64 bx0 = std::max<I64>(0, q.recorte->x0);
  I64 by0 = std::max<I64>(0, q.recorte->y0);
  I64 bx1 =
      std::min<I64>(static_cast<I64>(std::min<std::size_t>(q.largura, 1u << 30)), q.recorte->x1);
  I64 by1 =
      std::min<I64>(static_cast<I64>(std::min<std::size_t>(q.altura, 1u << 30)), q.recorte->y1);
  // Rows are limited to what the pixel buffer really holds, since the loop writes without further
  // checks; a zero width must not reach the division.
  if (q.largura > 0) by1 = std::min<I64>(by1, static_cast<I64>(q.pixels.size() / q.largura));
  for (I64 py = std::max(by0, oy); py < std::min(by1, oy + 256); ++py) {
    // A pixel 9 right and 6 down from the origin belongs to cell (2, 1) and takes byte 2 * 4 + 1 =
    // 9 of its pattern.
    const auto y = static_cast<std::size_t>((py - oy) / 4);
    const auto r = static_cast<std::size_t>((py - oy) % 4);
    std::uint8_t* linha = &q.pixels[static_cast<std::size_t>(py) * q.largura];
    for (I64 px = std::max(bx0, ox); px < std::min(bx1, ox + 512); ++px) {
      const auto x = static_cast<std::size_t>((px - ox) / 4);
      const std::uint8_t codigo = j.imagem_mostrada[y * COLUNAS_IMAGEM + x];
      if (codigo < 16) {
        linha[px] = codigo;
      } else if (const std::size_t p = codigo - 16u; p < c.blocos.size()) {
        linha[px] = c.blocos[p][r * 4 + static_cast<std::size_t>((px - ox) % 4)];
      }
    }
  }
  if (!rastros && vista.plano == 1) {
    const auto figura = [&](I64 id, I64 x, I64 y) {
      if (const auto b = j.bitmaps.find(id); b != j.bitmaps.end()) {
        q.desenhar_transparente(b->second, static_cast<std::int32_t>(x),
                                static_cast<std::int32_t>(y), c.cor_transparente);
      }
    };
    const auto& a = e.aranha;
    // The spider's position is in sixteenths of a cell: SpidX 100 is cell 6, drawn 24 pixels from
    // the left.
    if (a.SpidOn != 0)
      figura(I64{c.bitmap_aranha} + a.SpidDir, ox + 4 * (I64{a.SpidX} >> 4),
             oy + 4 * (I64{a.SpidY} >> 4));
    const auto& m = e.menino;
    if (m.FootHere != 0) {
      // The mask keeps the direction within the four foot pictures. The mower is drawn only along
      // with the foot, and an even direction picks its second picture.
      figura(I64{c.bitmap_pe} + (m.BoyDir & 3), ox + 4 * I64{m.FootX}, oy + 4 * I64{m.FootY});
      if (m.BoyHere == 3 || m.BoyHere == 4)
        figura(I64{c.bitmap_cortador} + ((m.BoyDir & 1) == 0 ? 1 : 0), ox + 4 * I64{m.MowX},
               oy + 4 * I64{m.MowY});
    }
  }
  const std::int16_t modo = e.vista_mapa.MapMode;
  // The nest starts 32 cells in, hence 128 pixels: a view at x 10 begins at 168 in a nest and at
  // 40 elsewhere.
  const I64 esq = ox + 4 * I64{vista.x} + (modo == 2 || modo == 3 ? 128 : 0);
  const I64 topo = oy + 4 * I64{vista.y};
  bandas(q, esq, topo, esq + 4 * I64{vista.colunas}, topo + 4 * I64{vista.linhas},
         c.espessura_cursor);
  q.recorte = antes;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> JanelaMapa::celula_no_ponto(
    const JanelaMapa&, Ponto16 o, const rules::estado::Estado& e, std::int32_t px,
    std::int32_t py) {
  const I64 dx = I64{px} - o.x;
  const I64 dy = I64{py} - o.y;
  // Negative offsets are refused before dividing, because -1 / 4 is 0 and would count as the first
  // cell.
  if (dx < 0 || dy < 0 || dy >= 256) return std::nullopt;
  const I64 y = dy / 4;
  const std::int16_t modo = e.vista_mapa.MapMode;
  I64 x = dx / 4;
  if (modo == 2 || modo == 3) {
    // An offset of 200 pixels is image column 50 and nest column 18; the side bands give no cell.
    x -= 32;
    if (x < 0 || x >= 64) return std::nullopt;
  } else if (x >= 128) {
    return std::nullopt;
  }
  return std::pair{static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
}

}  // namespace engine::core::janela_mapa
