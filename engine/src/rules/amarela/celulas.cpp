/*
 * Moves the yellow ant's marker about the planes and carries out the cell-level steps of its rules
 * on the shared Estado. procurar_vizinha takes a cell test as a function pointer, and largar_ovo
 * and largar_comida use it to pick the cell where a load goes. Those two check what can make them
 * return false before they write, so a refusal leaves the state alone. posicionar_amarela erases
 * the old marker from the position fields, so these must still describe the marked cell when it is
 * called.
 */
#include "rules/amarela/celulas.hpp"

#include <algorithm>
#include <cstddef>
#include <span>

#include "rules/amarela/entrada.hpp"
#include "rules/baloes.hpp"
#include "rules/mensagem_faixa.hpp"

namespace engine::rules::amarela {

namespace {

using estado::EntradaFormiga;

std::size_t indice(std::int32_t d) {
  return static_cast<std::size_t>(estado::direcao(d));
}

// Type 0 wraps to 255, and 255 % 128 = 127 fails the test, so an empty cell is not brood. Type 7
// gives 6 and passes, 8 gives 7 and fails; 129 gives 128 % 128 = 0 and passes like 1.
bool e_ninhada(std::uint8_t tipo) {
  return ((tipo - 1) & 0xFF) % 128 < 7;
}

// The list of plane 0..3 with its mark and capacity; no slots for any other plane.
struct ListaDoPlano {
  std::vector<EntradaFormiga>* slots = nullptr;
  std::int16_t* marca = nullptr;
  std::int16_t capacidade = 0;
};

// Planes 0 and 1 share the yard list. The returned pointers lead into e, so writing through them
// changes the game state.
ListaDoPlano lista_do_plano(Estado& e, std::int32_t plano) {
  if (plano == 0 || plano == 1) return {&e.ListA, &e.ListIndexA, 1000};
  if (plano == 2 || plano == 3) {
    estado::Ninho& n = e.ninho(plano == 3 ? 1 : 0);
    return {&n.List, &n.ListIndex, 500};
  }
  return {};
}

bool livre_ou_56(const Estado& e, std::int32_t plano, std::int32_t x, std::int32_t y) {
  return e.celula_livre(plano, x, y) || terreno_em(e, plano, x, y) == 56;
}

bool para_comida(const Estado& e, std::int32_t plano, std::int32_t x, std::int32_t y) {
  return e.celula_para_comida(plano, x, y);
}

}  // namespace

std::int32_t largura_do_plano(std::int32_t plano) {
  if (plano == 0 || plano == 1) return static_cast<std::int32_t>(estado::LARGURA_QUINTAL);
  if (plano == 2 || plano == 3) return static_cast<std::int32_t>(estado::LARGURA_NINHO);
  return 0;
}

bool dentro_do_plano(std::int32_t plano, std::int32_t x, std::int32_t y) {
  return x >= 0 && x < largura_do_plano(plano) && y >= 0 &&
         y < static_cast<std::int32_t>(estado::ALTURA_PLANO);
}

std::int32_t direcao_para(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  // The subtraction is done in 64 bits so that far apart 32-bit coordinates cannot overflow. From
  // (5, 5) to (9, 4) the differences are 4 and -1, which gives direction 1; the size of the
  // differences plays no part.
  const std::int64_t dx = std::int64_t{c} - a;
  const std::int64_t dy = std::int64_t{d} - b;
  if (dx < 0) return dy > 0 ? 5 : dy == 0 ? 6 : 7;
  if (dx > 0) return dy < 0 ? 1 : dy == 0 ? 2 : 3;
  if (dy < 0) return 0;
  if (dy > 0) return 4;
  return -1;
}

void posicionar_amarela(Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                        std::int32_t x, std::int32_t y, std::int32_t tipo, std::int32_t dir) {
  const Estado::Vizinhanca viz(tabelas);
  auto& a = estado.amarela;
  // The old marker is found through the old position, type and facing, so this has to come before
  // the fields are overwritten below.
  estado.limpar_ocupante(viz, a.MePlane, a.MeLocX, a.MeLocY, a.MeType, a.MeDir);
  if (plano == 0) plano = 1;
  if (y > 63 || x < 0 || x >= largura_do_plano(plano)) return;
  estado.definir_ocupante(viz, plano, x, y, MARCA_AMARELA);
  const std::size_t d = indice(dir);
  if (tipo == TIPO_RAINHA) {
    // Flipping bit 2 turns a direction around: 1 becomes 5 and 6 becomes 2. The tail therefore
    // lies one step opposite to the facing.
    const std::size_t atras = d ^ 4u;
    estado.definir_ocupante(viz, plano, estado::soma32(x, viz.dx8[atras]),
                            estado::soma32(y, viz.dy8[atras]), MARCA_CAUDA);
  }
  a.MeLocX = static_cast<std::int16_t>(x);
  a.MeLocY = static_cast<std::int16_t>(y);
  a.MeDir = static_cast<std::int16_t>(d);
  a.MeType = static_cast<std::int16_t>(tipo);
  a.MePlane = static_cast<std::int16_t>(plano);
}

void remarcar_amarela(Estado& estado, const TabelasAmarela& tabelas) {
  const auto& a = estado.amarela;
  // The width is 0 for a plane outside 0..3, so this test also turns away unknown planes before
  // their grid pointer is used.
  if (a.MeLocY > 63 || a.MeLocX < 0 || a.MeLocX >= largura_do_plano(a.MePlane)) return;
  estado::Grade* ocupantes = estado.ocupantes(a.MePlane);
  ocupantes->escrever(a.MeLocX, a.MeLocY, MARCA_AMARELA);
  if (a.MeType == TIPO_RAINHA) {
    const std::size_t atras = indice(a.MeDir) ^ 4u;
    ocupantes->escrever(a.MeLocX + tabelas.dx8[atras], a.MeLocY + tabelas.dy8[atras], MARCA_CAUDA);
  }
}

void anunciar_posicao(Estado& estado) {
  const auto& a = estado.amarela;
  estado.tutorial.LessonTemp = 1;
  estado.empurrar_evento(estado::Evento::centralizar_na_amarela(a.MePlane, a.MeLocX, a.MeLocY));
  baloes::rolar_vista_para(estado, a.MePlane, a.MeLocX, a.MeLocY);
}

void atualizar_quer_comida(Estado& estado, const TabelasAmarela& tabelas) {
  auto& a = estado.amarela;
  // Health equal to a threshold already counts as hungry, and the higher threshold decides. With
  // MeWarnHealth 30 and fome_minima 50, a health of 50 gives 1 and 51 gives 0.
  a.MeWantFood = a.MeWarnHealth >= a.MeHealth || tabelas.regras.fome_minima >= a.MeHealth ? 1 : 0;
}

void receber_comida(Estado& estado, const TabelasAmarela& tabelas) {
  estado.empurrar_evento(mensagem_faixa::evento(tabelas.mensagens.faixa_comida_recebida));
  estado.empurrar_evento(estado::Evento::quadro_amarela(tabelas.imagem_trofalaxia, -1));
  auto& a = estado.amarela;
  a.MeHealth = tabelas.regras.vida_maxima;
  a.MeHealthCntDwn = 0;
  // Must follow the refill, since the flag is worked out from MeHealth.
  atualizar_quer_comida(estado, tabelas);
}

void mover_amarela_para(Estado& estado, const TabelasAmarela& tabelas, std::int32_t x,
                        std::int32_t y, std::int32_t d) {
  if (fora_de_jogo(estado)) return;
  const std::size_t k = indice(d);
  const std::int32_t nx = estado::soma32(x, tabelas.dx8[k]);
  const std::int32_t ny = estado::soma32(y, tabelas.dy8[k]);
  auto& a = estado.amarela;
  // The facing is taken from the new cell back to the feeding ant. If that ant is at (10, 10) and
  // its step is (1, 0), the yellow ant lands on (11, 10) and faces 6.
  std::int32_t face = direcao_para(nx, ny, x, y);
  if (face < 0) face = a.MeDir;  // only a table whose step is (0, 0)
  posicionar_amarela(estado, tabelas, a.MePlane, nx, ny, a.MeType, face);
  baloes::atualizar_baloes(estado);
  receber_comida(estado, tabelas);
}

bool celula_e_buraco(const Estado& estado, std::int32_t plano, std::int32_t x, std::int32_t y) {
  if (!dentro_do_plano(plano, x, y)) return false;
  const auto t = estado.terreno(plano)->ler(x, y);
  if (!t) return false;
  if (plano >= 2) return y == 0 && *t == 24;
  // TERRAINset decides which yard codes count: with 0 a code of 130 is no hole, with another value
  // 80 is none.
  return estado.TERRAINset == 0 ? *t == 80 : *t >= 128 && *t <= 143;
}

std::int32_t terreno_em(const Estado& estado, std::int32_t plano, std::int32_t x, std::int32_t y) {
  if (!dentro_do_plano(plano, x, y)) return -1;
  const auto t = estado.terreno(plano)->ler(x, y);
  return t ? *t : -1;
}

std::optional<ItemAchado> achar_item(const Estado& estado, std::int32_t plano, std::int32_t x,
                                     std::int32_t y) {
  const auto lista = estado.formigas(plano);
  const auto procurar = [&](auto&& aceita) -> std::optional<std::int32_t> {
    // Counting down with the test before the decrement ends cleanly at slot 0 and does not enter
    // the loop for an empty list, although the index is unsigned.
    for (std::size_t i = lista.size(); i-- > 0;) {
      const EntradaFormiga& f = lista[i];
      if (f.X == x && f.Y == y && aceita(f.T)) return static_cast<std::int32_t>(i);
    }
    return std::nullopt;
  };
  std::optional<std::uint8_t> o;
  if (dentro_do_plano(plano, x, y)) o = estado.ocupantes(plano)->ler(x, y);
  if (o && *o < MARCA_CAUDA && e_ninhada(*o)) {
    const std::uint8_t c = *o;
    // The map wins over the list here: when no entry has the exact code, the item is still
    // reported, with slot -1, and callers must not index the list with it.
    const auto s = procurar([c](std::uint8_t t) { return t == c; });
    return ItemAchado{s.value_or(-1), c};
  }
  // Reached when the occupant byte is not brood, for instance when the marker 255 stands over a
  // listed item of type 3. The list alone then answers.
  if (const auto s = procurar([](std::uint8_t t) { return e_ninhada(t); }))
    return ItemAchado{*s, lista[static_cast<std::size_t>(*s)].T};
  return std::nullopt;
}

std::optional<Vizinha> procurar_vizinha(const Estado& estado, const TabelasAmarela& tabelas,
                                        std::int32_t plano, std::int32_t x, std::int32_t y,
                                        std::int32_t tx, std::int32_t ty, TesteCelula teste) {
  std::int32_t p = direcao_para(x, y, tx, ty);
  // With the target on the own cell there is no direction to start from, so the present facing
  // serves as the centre of the search.
  if (p < 0) p = estado::direcao(estado.amarela.MeDir);
  for (const std::int8_t desvio : tabelas.desvios_busca) {
    const std::size_t d = indice(p + desvio);
    const std::int32_t nx = estado::soma32(x, tabelas.dx8[d]);
    const std::int32_t ny = estado::soma32(y, tabelas.dy8[d]);
    if (!dentro_do_plano(plano, nx, ny)) continue;
    // ler returns an optional, and one without a value compares unequal to 0. A cell that cannot
    // be read is thus skipped together with the occupied ones.
    if (estado.ocupantes(plano)->ler(nx, ny) != std::uint8_t{0}) continue;
    if (teste(estado, plano, nx, ny)) return Vizinha{nx, ny, static_cast<std::int32_t>(d)};
  }
  // The own cell comes last and skips the occupant check made for neighbours, as the marker itself
  // may stand there. The direction stays the one the search started from.
  if (dentro_do_plano(plano, x, y) && teste(estado, plano, x, y)) return Vizinha{x, y, p};
  return std::nullopt;
}

bool largar_ovo(Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano, std::int32_t x,
                std::int32_t y, std::int32_t tx, std::int32_t ty) {
  auto& a = estado.amarela;
  if (a.MeType != 8) return false;
  const auto v = procurar_vizinha(estado, tabelas, plano, x, y, tx, ty, livre_ou_56);
  if (!v) return false;
  const ListaDoPlano l = lista_do_plano(estado, plano);
  // The last check that can refuse. Up to here nothing has been written, so on false the egg is
  // still carried.
  if (l.slots == nullptr || *l.marca >= l.capacidade) return false;
  // A negative mark is read as an empty list; converted directly to std::size_t it would become a
  // huge index.
  const auto slot = static_cast<std::size_t>(std::max<std::int16_t>(*l.marca, 0));
  const auto tipo = static_cast<std::uint8_t>(a.MeEggCarried);
  (*l.slots)[slot] =
      EntradaFormiga{static_cast<std::uint8_t>(v->x), static_cast<std::uint8_t>(v->y), 8, tipo, 0};
  *l.marca = static_cast<std::int16_t>(slot + 1);
  estado.definir_ocupante(Estado::Vizinhanca(tabelas), plano, v->x, v->y, tipo);
  a.MeDir = static_cast<std::int16_t>(v->dir);
  a.MeType = 16;
  a.MeEggCarried = 253;
  // When the egg went onto the yellow ant's own cell, the occupant byte now holds the egg's code.
  // This puts the marker back on top; the egg stays findable through its list entry.
  if (a.MeLocY <= 63 && a.MeLocX >= 0 && a.MeLocX < largura_do_plano(a.MePlane))
    estado.ocupantes(a.MePlane)->escrever(a.MeLocX, a.MeLocY, MARCA_AMARELA);
  estado.empurrar_som(tabelas.sons.ovo);
  return true;
}

bool largar_comida(Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                   std::int32_t x, std::int32_t y, std::int32_t tx, std::int32_t ty) {
  auto& a = estado.amarela;
  if (a.MeType != 24 && a.MeType != 56) return false;
  const auto v = procurar_vizinha(estado, tabelas, plano, x, y, tx, ty, para_comida);
  if (!v) return false;
  if (plano <= 1) {
    estado.depositar_comida(v->x, v->y);
  } else {
    estado::Grade& mapa = *estado.terreno(plano);
    const std::int32_t t = terreno_em(estado, plano, v->x, v->y);
    // Nest codes 16 to 18 go up by one for the added food, so 17 becomes 18. A cell with another
    // code starts at 16.
    mapa.escrever(v->x, v->y, static_cast<std::uint8_t>(t >= 16 && t <= 18 ? t + 1 : 16));
    auto& bloco = estado.colonia(plano == 3 ? 1 : 0);
    bloco.Food = estado::soma16(bloco.Food, 1);
  }
  a.MeDir = static_cast<std::int16_t>(v->dir);
  // Clearing bit 3 drops the load but keeps the rest of the type: 24 becomes 16 and 56 becomes 48.
  a.MeType = static_cast<std::int16_t>(a.MeType & ~8);
  estado.empurrar_som(tabelas.sons.comida);
  return true;
}

void instalar_rainha(Estado& estado, const TabelasAmarela& tabelas, std::int32_t colonia,
                     std::int32_t x, std::int32_t y, std::int32_t dir) {
  const std::size_t d = indice(dir);
  const std::size_t atras = d ^ 4u;
  const std::int32_t cx = estado::soma32(x, tabelas.dx8[atras]);
  const std::int32_t cy = estado::soma32(y, tabelas.dy8[atras]);
  const auto no_ninho = [](std::int32_t px, std::int32_t py) {
    return px >= 0 && px <= 63 && py >= 1 && py <= 63;
  };
  // Saved or scripted values may place her anywhere: entries with wrapped bytes would follow.
  if (!no_ninho(x, y) || !no_ninho(cx, cy)) return;
  const Estado::Vizinhanca viz(tabelas);
  const std::int32_t c = colonia == 0 ? 0 : 1;
  estado.cavar_ninho(viz, c, x, y);
  estado.cavar_ninho(viz, c, cx, cy);
  // Three cells in a row are dug: head, tail and the one behind the tail. With a backward step of
  // (0, 1) and the head at (10, 10), these are (10, 10), (10, 11) and (10, 12).
  estado.cavar_ninho(viz, c, cx + tabelas.dx8[atras], cy + tabelas.dy8[atras]);
  const auto bx = static_cast<std::uint8_t>(x);
  const auto by = static_cast<std::uint8_t>(y);
  const auto grau = static_cast<std::uint8_t>(d);
  // The tail is tried only once the head has a slot, so no tail is listed without a head. Its type
  // is the head's plus 8: facing 3 gives 99 and 107.
  if (estado.adicionar_formiga(c + 1, {bx, by, 9, static_cast<std::uint8_t>(96 + grau), 0}))
    estado.adicionar_formiga(c + 1, {static_cast<std::uint8_t>(cx), static_cast<std::uint8_t>(cy),
                                     9, static_cast<std::uint8_t>(104 + grau), 0});
  auto& bloco = estado.colonia(c);
  bloco.Queens = estado::soma16(bloco.Queens, 1);
}

void recrutar(Estado& estado, std::int32_t n) {
  for (const std::int32_t plano : {1, 2}) {
    const auto lista = estado.formigas(plano);
    // n is shared by both lists. With n = 5 and three recruits found in the yard, at most two come
    // from the nest.
    for (std::size_t i = lista.size(); i-- > 0 && n > 0;) {
      EntradaFormiga& f = lista[i];
      const std::int32_t g = estado::grupo(f.T);
      // Ants already in mode 6 are passed over before n is lowered, so they do not use up the
      // request.
      if (f.T < 1 || f.T > 127 || (g != 2 && g != 6) || f.M == 6) continue;
      f.M = 6;
      f.S = 0;
      --n;
    }
  }
}

void liberar(Estado& estado, bool todas) {
  const std::int32_t seguidoras = estado.contagem_modos[0][6];
  // With 7 followers counted, half releases 3, as the division rounds down, while all allows 107.
  // The extra 100 leaves room for followers that the stored count does not include.
  std::int32_t n = todas ? seguidoras + 100 : seguidoras / 2;
  for (const std::int32_t plano : {1, 2, 3}) {
    const auto lista = estado.formigas(plano);
    for (std::size_t i = lista.size(); i-- > 0 && n > 0;) {
      EntradaFormiga& f = lista[i];
      if (f.T < 1 || f.T > 127 || f.M != 6) continue;
      // Plane 3 followers go to mode 7 instead of 0.
      f.M = plano == 3 ? 7 : 0;
      --n;
    }
  }
}

}  // namespace engine::rules::amarela
