// The yard box's drawing: the frame and the clip, the modes by YardMode, each actor's rule, the
// mower, the swarms, the rain, the colonies and the bars, the cursor, the boy's balloon and the
// message line; golden pictures of the four modes with the strip; random states and extreme
// files that never draw outside the client area.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "apoio_quintal.hpp"
#include "core/baloes.hpp"
#include "core/partida/partida.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/vistas_quintal.hpp"
#include "formats/png.hpp"

namespace {

using namespace apoio_quintal;

// The client area of the shipped box [100, 58, 514, 277]: (101, 78) to (613, 334), and the map
// origin at its corner.
constexpr int CX = 101;
// From the top of the box at 58: a line, the title band from 59 to 76 and a second line at 77, so
// the map starts at 78. Up to 334 this leaves 256 rows, the height of the test backdrops.
constexpr int CY = 78;

// Narrows to 16 bits without a check, so callers must pass values that fit.
engine::rules::estado::Ponto ponto(int x, int y) {
  return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

// Rows lie one after the other: in a surface 640 wide, (2, 1) is pixel 642. Nothing checks the
// range, so x and y must be inside the surface.
std::uint8_t em(const Quadro& q, int x, int y) {
  return q.pixels[static_cast<std::size_t>(y) * q.largura + static_cast<std::size_t>(x)];
}

Quadro desenhado(const qm::QuintalMapa& q, const Estado& e,
                 const engine::formats::fonte::Fonte* fonte = nullptr) {
  // Each drawing starts on a new surface filled with FORA. Two drawings can therefore be compared
  // pixel by pixel, and a pixel still at 200 was not drawn on.
  Quadro t = tela();
  q.desenhar(t, e, fonte);
  return t;
}

TEST(DesenhoQuintal, MolduraERecorte) {
  const qm::QuintalMapa q = quintal_de_teste();
  Quadro t = tela();
  // The clip covers the whole surface and so hides nothing; it is set only to see what desenhar
  // leaves behind. desenhar_mensagem behaves differently and puts the caller's clip back.
  t.recorte = Retangulo{0, 0, 640, 400};
  q.desenhar(t, estado_vazio(), nullptr);
  EXPECT_FALSE(t.recorte);  // switched off, not restored
  const auto& c = q.config;
  struct Caso {
    int x, y;
    std::uint8_t cor;
  };
  // The points sit on both sides of each edge. The box covers x 100 to 613 and y 58 to 334; the
  // button is 18 x 18, from (101, 59) to (118, 76), with a line at 119 before the title. The last
  // client pixel is (612, 333), as the right and bottom ends are exclusive.
  for (const Caso& k :
       {Caso{99, 58, FORA}, Caso{100, 57, FORA}, Caso{614, 58, FORA}, Caso{100, 58, c.cor_linha},
        Caso{613, 334, c.cor_linha}, Caso{100, 200, c.cor_linha}, Caso{101, 59, c.cor_botao},
        Caso{118, 76, c.cor_botao}, Caso{119, 59, c.cor_linha}, Caso{120, 59, c.cor_titulo},
        Caso{612, 76, c.cor_titulo}, Caso{300, 77, c.cor_linha}, Caso{CX, CY, COR_FUNDO},
        Caso{612, 333, COR_FUNDO}})
    EXPECT_EQ(em(t, k.x, k.y), k.cor) << k.x << ", " << k.y;
}

TEST(DesenhoQuintal, ModoPeloYardMode) {
  qm::QuintalMapa q = quintal_de_teste();
  // A shift other than 0 is needed to tell the modes that use it from those that don't.
  q.config.ajuste_cursor_modos_0_1 = 5;
  // No picture or frame part in this test is expected in colour 77, so the first pixel found in it
  // belongs to the cursor.
  for (auto& e : q.config.cursor) e.contorno = 77;
  struct Caso {
    std::int16_t modo;
    std::uint8_t fundo;
    int ajuste;
  };
  // A mode outside 0 to 3 is brought to the nearest end: 7 shows backdrop 3, and -1 and -32768
  // show backdrop 0. The cursor's shift follows the mode after that step, so -1 is moved by 5 just
  // as 0 is: x = 101 + 162 + 5 = 268.
  for (const Caso& k : {Caso{0, COR_FUNDO, 5}, Caso{1, COR_FUNDO + 1, 5}, Caso{2, COR_FUNDO + 2, 0},
                        Caso{3, COR_FUNDO + 3, 0}, Caso{7, COR_FUNDO + 3, 0},
                        Caso{-1, COR_FUNDO, 5}, Caso{-32768, COR_FUNDO, 5}}) {
    Estado e = estado_vazio();
    e.vista_mapa.YardMode = k.modo;
    e.CurYardPnt = {0, 0};
    const Quadro t = desenhado(q, e);
    // (500, 300) is far from the cursor and from anything the quiet yard shows, so the backdrop is
    // seen there.
    EXPECT_EQ(em(t, 500, 300), k.fundo) << k.modo;
    // The cursor's first point, patch (0, 0): (162, 38) from the map origin.
    EXPECT_EQ(primeiro(t, 77), (std::pair{CX + 162 + k.ajuste, CY + 38})) << k.modo;
  }
}

TEST(DesenhoQuintal, Bichos) {
  const qm::QuintalMapa q = quintal_de_teste();
  // Every scene starts from the quiet yard again, so an actor switched on in one scene can't show
  // up in the next.
  const auto com = [&](auto mudar) {
    Estado e = estado_vazio();
    mudar(e);
    return desenhado(q, e);
  };
  // Each actor at its position from the map origin, by its own rule.
  Quadro t = com([](Estado& e) {
    e.animais.CatOn = 1;
    e.animais.CatFrame = 4;
    e.animais.CatX = 10;
    e.animais.CatY = 20;
  });
  EXPECT_EQ(primeiro(t, COR_GATO), (std::pair{CX + 10, CY + 20}));
  t = com([](Estado& e) {
    e.animais.DogFrame = 100;
    e.animais.DogX = 30;
    e.animais.DogY = 40;
  });
  EXPECT_EQ(primeiro(t, COR_CACHORRO), (std::pair{CX + 30, CY + 40}));
  t = com([](Estado& e) {
    e.animais.DogFrame = 100;
    // The dog has the same frame that was drawn just before, so only the sale state can be what
    // hides it. The sign takes its place at its own fixed point.
    e.ForSaleState = 1;
  });
  EXPECT_EQ(contar(t, COR_CACHORRO), 0u);
  EXPECT_EQ(primeiro(t, COR_PLACA), (std::pair{CX + 232, CY + 112}));
  // A frame past ultimo_quadro draws nothing, even where another record's picture is (the
  // cat's frame 100 would be the bird's first).
  t = com([](Estado& e) {
    e.animais.CatOn = 1;
    e.animais.CatFrame = 100;
  });
  EXPECT_EQ(contar(t, COR_GATO) + contar(t, COR_PASSARO), 0u);
  t = com([](Estado& e) {
    // 2 and not 1, to show that the bird isn't drawn for the value 1 alone.
    e.animais.BirdOn = 2;
    e.animais.BirdFrame = 1;
    e.animais.BirdX = 200;
    e.animais.BirdY = 5;
  });
  EXPECT_EQ(primeiro(t, COR_PASSARO), (std::pair{CX + 200, CY + 5}));
}

TEST(DesenhoQuintal, MeninoECortador) {
  qm::QuintalMapa q = quintal_de_teste();
  // Only frame 106 has an offset. It moves the boy from (50, 60) to (49, 58), which is checked for
  // that case alone.
  q.config.sprites.menino.deslocamentos = {{"106", {-1, -2}}};
  struct Caso {
    const char* nome;
    std::int16_t modo, aqui, quadro;
    bool menino;
    std::uint8_t cortador;  // 0: none
    std::pair<int, int> onde;
  };
  const auto& c = q.config.sprites.cortador;
  // With BoyHere 3 or 4 the mower goes with the boy and his frame picks the picture: none at 106,
  // the second at 104, the third at 110. With 0 or 2 it stands parked with the first picture,
  // whatever the mode. The boy himself is hidden indoors in mode 0 but shown in mode 1.
  const Caso casos[] = {
      {"mowing down: no mower", 0, 3, 106, true, 0, {}},
      {"mowing right",
       0,
       3,
       104,
       true,
       COR_CORTADOR + 1,
       {CX + 50 + c.direita[0], CY + 60 + c.direita[1]}},
      {"mowing left",
       0,
       4,
       110,
       true,
       COR_CORTADOR + 2,
       {CX + 50 + c.esquerda[0], CY + 60 + c.esquerda[1]}},
      {"mower parked", 0, 2, 104, true, COR_CORTADOR, {CX + c.parado[0], CY + c.parado[1]}},
      {"indoors in the yard", 0, 0, 5, false, COR_CORTADOR, {CX + c.parado[0], CY + c.parado[1]}},
      {"indoors in the house", 1, 0, 5, true, COR_CORTADOR, {CX + c.parado[0], CY + c.parado[1]}},
      {"no frame", 1, 3, -1, false, 0, {}},
  };
  for (const Caso& k : casos) {
    Estado e = estado_vazio();
    e.vista_mapa.YardMode = k.modo;
    e.menino.BoyHere = k.aqui;
    e.menino.BoyFrame = k.quadro;
    e.menino.BoyX = 50;
    e.menino.BoyY = 60;
    const Quadro t = desenhado(q, e);
    EXPECT_EQ(contar(t, COR_MENINO) > 0, k.menino) << k.nome;
    if (k.menino && k.quadro == 106) {
      EXPECT_EQ(primeiro(t, COR_MENINO), (std::pair{CX + 49, CY + 58}));
    }
    std::size_t cortadores = 0;
    // All three mower colours are added up, so a second mower drawn by mistake would raise the sum
    // above the 4 pixels of one 2 x 2 block.
    for (std::uint8_t i = 0; i < 3; ++i)
      cortadores += contar(t, static_cast<std::uint8_t>(COR_CORTADOR + i));
    EXPECT_EQ(cortadores, k.cortador == 0 ? 0u : 4u) << k.nome;
    if (k.cortador != 0) {
      EXPECT_EQ(primeiro(t, k.cortador), k.onde) << k.nome;
    }
  }
}

TEST(DesenhoQuintal, Enxames) {
  const qm::QuintalMapa q = quintal_de_teste();
  struct Caso {
    std::int16_t enxame, rainhas, mapa;
    std::size_t pretas;
  };
  // The number drawn is the smallest of SwarmCnt, QueenStorage and 16, and none below zero: 40 and
  // 30 give 16, 5 and 9 give 5, -3 gives 0. With MapMode 1 no swarm is drawn at all.
  for (const Caso& k : {Caso{40, 30, 0, 16}, Caso{30, 40, 0, 16}, Caso{5, 9, 0, 5},
                        Caso{9, 0, 0, 0}, Caso{-3, 9, 0, 0}, Caso{40, 30, 1, 0}}) {
    Estado e = estado_vazio();
    e.SwarmCentX = 200;
    e.SwarmCentY = 100;
    auto& p = e.colonia_preta;
    p.SwarmCnt = k.enxame;
    p.QueenStorage = k.rainhas;
    e.vista_mapa.MapMode = k.mapa;
    // 50 positions are filled though at most 16 are used, so a swarm drawn past the limit would
    // show as extra pixels. The offsets are signed bytes kept in unsigned ones: x runs from -70 in
    // steps of 3, which gives each alate a pixel of its own and lets the count of pixels stand for
    // the count of alates.
    for (std::size_t i = 0; i < 50; ++i) {
      p.SwarmX[i] = static_cast<std::uint8_t>(static_cast<std::int8_t>(3 * i - 70));
      p.SwarmY[i] = static_cast<std::uint8_t>(static_cast<std::int8_t>(-static_cast<int>(i)));
    }
    // These two keep the offset (0, 0) and fall on one pixel, hence the expected count of 1.
    e.colonia_vermelha.SwarmCnt = 2;
    e.colonia_vermelha.QueenStorage = 2;
    const Quadro t = desenhado(q, e);
    EXPECT_EQ(contar(t, COR_ALADA), k.pretas) << k.enxame << " " << k.rainhas;
    EXPECT_EQ(contar(t, COR_ALADA + 1), k.mapa == 0 ? 1u : 0u);  // both red alates at (0, 0)
    if (k.pretas > 0) {
      EXPECT_EQ(em(t, CX + 200 - 70, CY + 100), COR_ALADA);
    }
  }
}

TEST(DesenhoQuintal, Chuva) {
  qm::QuintalMapa q = quintal_de_teste();
  auto& c = q.config.sprites.chuva;
  c.gotas = 50;
  c.x_min = 20;
  Estado e = estado_vazio();
  e.RainOn = 1;
  e.GameTime = 1234;
  const auto gotas = [&] {
    const Quadro t = desenhado(q, e);
    // A set of positions: drops that fall on the same pixel count once. That is why the test asks
    // for more than 40 and not for exactly 50.
    std::set<std::pair<int, int>> r;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x)
        if (em(t, x, y) == COR_GOTA) r.insert({x - CX, y - CY});
    return r;
  };
  const auto a = gotas();
  EXPECT_GT(a.size(), 40u);
  // The drops follow from the state and not from a generator that runs on between drawings: the
  // same GameTime gives the same picture, and the next tick another one.
  EXPECT_EQ(gotas(), a);  // still within one tick
  for (const auto& [x, y] : a) {
    EXPECT_GE(x, 20);
    EXPECT_LT(x, 20 + c.x_faixa);
  }
  e.GameTime = 1235;
  EXPECT_NE(gotas(), a);
  // A width of 0 must behave like a width of 1, with each drop at x_min. Both ends of the drops'
  // range are thus covered without an empty range.
  for (const std::int16_t faixa : {std::int16_t{0}, std::int16_t{1}}) {
    c.x_faixa = faixa;
    for (const auto& [x, y] : gotas()) EXPECT_EQ(x, 20) << faixa;
  }
  e.RainOn = 0;
  EXPECT_TRUE(gotas().empty());
}

TEST(DesenhoQuintal, ColoniasEBarras) {
  qm::QuintalMapa q = quintal_de_teste();
  Estado e = estado_vazio();
  // The populations are stored column by column with 16 rows each: (5, 5) is 85, (6, 5) is 101 and
  // (7, 5) is 117.
  const auto k = [](int c, int r) { return static_cast<std::size_t>(c * 16 + r); };
  e.colonia_preta.YMapPop[k(5, 5)] = 1;
  e.colonia_preta.YMapPop[k(6, 5)] = 9;
  e.colonia_vermelha.YMapPop[k(6, 5)] = 255;
  e.colonia_vermelha.YMapPop[k(7, 5)] = 3;
  // canto_do_patch answers in surface coordinates, so CX and CY aren't added again. The fixed step
  // from there leads to a point inside the patch's colony mark.
  const auto centro = [&](int c, int r) {
    const auto p = q.canto_do_patch(c, r);
    return std::pair{static_cast<int>(p.x) + 171, static_cast<int>(p.y) + 43};
  };
  e.vista_mapa.YardMode = 2;
  Quadro t = desenhado(q, e);
  const auto& cores = q.config.cores_colonia;
  EXPECT_EQ(em(t, centro(5, 5).first, centro(5, 5).second), cores.preta);
  EXPECT_EQ(em(t, centro(6, 5).first, centro(6, 5).second), cores.ambas);
  EXPECT_EQ(em(t, centro(7, 5).first, centro(7, 5).second), cores.vermelha);
  EXPECT_EQ(em(t, centro(8, 5).first, centro(8, 5).second), COR_FUNDO + 2);

  e.vista_mapa.YardMode = 3;
  // Two colours nothing else in the scene uses, so counting them measures the bars alone.
  q.config.barras.cor_preta = 61;
  q.config.barras.cor_vermelha = 62;
  t = desenhado(q, e);
  // Heights (p + 3) / 4: 1 for 1, 3 for 9, 64 for 255 (the red one reaches the surface's top
  // part of the map), 1 for 3; each bar 6 wide.
  EXPECT_EQ(contar(t, 61), 6u * (1 + 3));
  // The height of the tall red bar is measured along a single pixel column, at its left edge. (255
  // + 3) / 4 = 64 is the most a byte can give.
  const auto base = q.canto_do_patch(6, 5);
  const int x_vermelha = static_cast<int>(base.x) + q.config.barras.x_vermelha;
  int altura = 0;
  for (int y = 0; y < 400; ++y) altura += em(t, x_vermelha, y) == 62;
  EXPECT_EQ(altura, 64);
  EXPECT_EQ(contar(t, 62), 6u * (64 + 1));

  // A grid of 13 columns: column 12 (patches 192..207) has no data.
  q.config.patch.colunas = 13;
  e.colonia_preta.YMapPop.fill(200);
  t = desenhado(q, e);
  for (const int c : {11, 12}) {
    const auto p = q.canto_do_patch(c, 0);
    EXPECT_EQ(em(t, static_cast<int>(p.x) + q.config.barras.x_preta, static_cast<int>(p.y) + 47),
              c == 11 ? 61 : COR_FUNDO + 3)
        << c;
  }
  e.vista_mapa.YardMode = 2;
  // Were the grid the only limit, 32767 x 32767 patches would be walked, over a thousand million.
  // The end of the population table has to stop the walk.
  q.config.patch.colunas = 32767;
  q.config.patch.linhas = 32767;
  t = desenhado(q, e);  // the walk ends after patch 191
  // Black is 200 on each patch from the fill above, and red has nothing on patch 0, so the mark
  // has the black colony's colour and not the one for both.
  EXPECT_EQ(em(t, centro(0, 0).first, centro(0, 0).second), cores.preta);
}

TEST(DesenhoQuintal, Cursor) {
  qm::QuintalMapa q = quintal_de_teste();
  Estado e = estado_vazio();
  e.vista_mapa.YardMode = 2;
  e.CurYardPnt = {3, 4};
  // The expected corner comes from no_patch itself, so this test is about colours; the cursor's
  // position is pinned with fixed numbers in ModoPeloYardMode.
  const auto p = q.no_patch(q.config.poligono_cursor, 3, 4);
  const int x = static_cast<int>(p[0].x);
  const int y = static_cast<int>(p[0].y);
  struct Caso {
    std::optional<std::uint8_t> contorno, preenchimento;
    std::uint8_t canto, dentro;
  };
  // Outline and fill are independent and either may be left out. A fill alone also covers the
  // corner point (71 at both places); with both set the corner is 70, so the outline ends up on
  // top of the fill.
  for (const Caso& k : {Caso{{}, {}, COR_FUNDO + 2, COR_FUNDO + 2}, Caso{70, {}, 70, COR_FUNDO + 2},
                        Caso{{}, 71, 71, 71}, Caso{70, 71, 70, 71}}) {
    // Index 2 because the styles go by mode and YardMode is 2 here.
    q.config.cursor[2] = {k.contorno, k.preenchimento};
    const Quadro t = desenhado(q, e);
    EXPECT_EQ(em(t, x, y), k.canto);
    EXPECT_EQ(em(t, x + 10, y + 5), k.dentro);
  }
}

TEST(DesenhoQuintal, BalaoDoMenino) {
  qm::QuintalMapa q = quintal_de_teste();
  q.textos_balao = {{'o', 'i'}, {'e', 'i'}};
  // An empty font is enough: frase_do_menino is asked here only which sentence applies, and the
  // null pointer stands for having no font.
  const engine::formats::fonte::Fonte fonte;
  struct Caso {
    const char* nome;
    std::int16_t modo, aqui, quadro, ligado, frase;
    bool com_fonte;
    int esperada;  // -1 none
  };
  // The first case passes on all counts and the refusals each break one condition. In mode 0 the
  // boy must be outdoors, in mode 1 he may be indoors, and in mode 2 there is no balloon. Two
  // sentences exist, so 2 is the first index past the list.
  const Caso casos[] = {
      {"outdoors in the yard", 0, 1, 3, 1, 1, true, 1},
      {"indoors in the yard", 0, 0, 3, 1, 1, true, -1},
      {"indoors in the house", 1, 0, 3, 1, 0, true, 0},
      {"a negative mode counts as at most 1", -4, 2, 3, 1, 0, true, 0},
      {"strategic", 2, 1, 3, 1, 0, true, -1},
      {"no font", 1, 1, 3, 1, 0, false, -1},
      {"not talking", 1, 1, 3, 0, 0, true, -1},
      {"no frame", 1, 1, -1, 1, 0, true, -1},
      {"negative sentence", 1, 1, 3, 1, -1, true, -1},
      {"past the list", 1, 1, 3, 1, 2, true, -1},
  };
  for (const Caso& k : casos) {
    Estado e = estado_vazio();
    e.vista_mapa.YardMode = k.modo;
    auto& m = e.menino;
    m.BoyHere = k.aqui;
    m.BoyFrame = k.quadro;
    m.BoyMessOn = k.ligado;
    m.BoyMsgOffset = k.frase;
    // The answer is a pointer to an entry of textos_balao and not a copy, which is why addresses
    // are compared. It holds only while that list is left as it is.
    const engine::Bytes* f = q.frase_do_menino(e, k.com_fonte ? &fonte : nullptr);
    if (k.esperada < 0) {
      EXPECT_EQ(f, nullptr) << k.nome;
    } else {
      EXPECT_EQ(f, &q.textos_balao[static_cast<std::size_t>(k.esperada)]) << k.nome;
    }
  }
}

// The boy's balloon ends at its anchor: its top the layout's height above the boy's point moved
// by the balloon's offset, its left at the boy's x moved by the frame's and the balloon's dx.
TEST(DesenhoQuintal, BalaoDoMeninoTerminaNaAncora) {
  qm::QuintalMapa q = quintal_de_teste();
  q.textos_balao = {{'o', 'i', '\\', 'n', 'o', 'k'}};
  // The frame's -5 moves the balloon sideways, but its -9 must not move it vertically: the
  // expected top below has no such term.
  q.config.sprites.menino.deslocamentos = {{"3", {-5, -9}}};
  auto& b = q.config.balao_menino;
  b.dx = 7;
  b.dy = -4;
  // 201 differs from what lies under the balloon, and the nine pieces are filled solid. The
  // outermost pixels of the balloon therefore really change, and its corner can be measured.
  b.cor_tinta = 201;
  for (const char* nome : {"canto_sup_esq", "borda_cima", "canto_sup_dir", "centro", "borda_esq",
                           "borda_dir", "canto_inf_esq", "borda_baixo", "canto_inf_dir"})
    b.pecas[nome] = std::vector<std::string>(8, "########");
  Estado e = estado_vazio();
  e.vista_mapa.YardMode = 0;
  auto& m = e.menino;
  m.BoyHere = 1;
  m.BoyFrame = 3;
  m.BoyMessOn = 1;
  m.BoyMsgOffset = 0;
  m.BoyX = 120;
  m.BoyY = 150;
  const engine::formats::fonte::Fonte fonte;
  // The two drawings differ only in the font. Without one there is no balloon, so each differing
  // pixel belongs to the balloon.
  const Quadro sem = desenhado(q, e);
  const Quadro com = desenhado(q, e, &fonte);
  const auto balao = engine::core::baloes::medir_texto(q.textos_balao[0], fonte);
  // Starts above any coordinate of the surface, so the first differing pixel replaces it; if the
  // value is still there afterwards, nothing was drawn.
  int x0 = 1 << 20, y0 = 1 << 20;
  for (int y = 0; y < static_cast<int>(com.altura); ++y)
    for (int x = 0; x < static_cast<int>(com.largura); ++x)
      if (em(com, x, y) != em(sem, x, y)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
      }
  ASSERT_LT(x0, 1 << 20) << "no balloon drawn";
  // 101 + 120 - 5 + 7 = 223.
  EXPECT_EQ(x0, CX + 120 - 5 + 7);
  // 78 + 150 - 4 = 224 is the anchor, and the balloon's full height is taken off it.
  EXPECT_EQ(y0, CY + 150 - 4 - balao.altura_total);
}

TEST(DesenhoQuintal, LinhaDeMensagem) {
  const auto& m = mesa();
  auto q = m.montado(distribuido());
  ASSERT_TRUE(q) << q.error();
  const auto& fonte = *m.itf.fontes[0];
  const auto box = [&](const qm::QuintalMapa& x, std::optional<engine::formats::Span> texto) {
    Quadro t = tela();
    t.recorte = Retangulo{0, 0, 640, 400};
    x.desenhar_mensagem(t, m.itf, texto);
    EXPECT_EQ(t.recorte, (Retangulo{0, 0, 640, 400}));  // restored
    return t;
  };
  const engine::Bytes codigos = fonte.glifos("YARD");
  Quadro t = box(*q, codigos);
  // (201, 265, 512, 276) from the box's corner (100, 58), paper white, ink black.
  EXPECT_EQ(em(t, 301, 323), 15);
  EXPECT_EQ(em(t, 611, 333), 15);
  EXPECT_EQ(em(t, 300, 323), FORA);
  EXPECT_EQ(em(t, 612, 333), FORA);
  EXPECT_GT(contar(t, 0), 10u);
  // No text still paints the paper over the whole box, 311 x 11 = 3421 pixels, which wipes an
  // earlier message.
  t = box(*q, std::nullopt);
  EXPECT_EQ(contar(t, 0), 0u);
  EXPECT_EQ(contar(t, 15), 311u * 11);
  qm::QuintalMapa sem_cor = *q;
  sem_cor.cor_mensagem = 250;  // past the colour table: ink 0, paper 15
  EXPECT_EQ(contar(box(sem_cor, std::nullopt), 15), 311u * 11);
  // A font number past the list leaves out the text without failing.
  sem_cor.config.mensagem->fonte = 99;
  EXPECT_EQ(contar(box(sem_cor, codigos), 0), 0u);
  // With no message box nothing is painted, not even paper: all 256000 pixels keep FORA.
  sem_cor.caixa_mensagem.reset();
  EXPECT_EQ(contar(box(sem_cor, codigos), FORA), 640u * 400);
}

// ---------------------------------------------------------------------------------------------
// Golden pictures

// The strip and the box of the new full game in mode m, with a scene staged on it: the cat on
// the fence, the bird, rain, both swarms, colonies on a spread of patches, stored queens, the boy
// mowing (indoors in the house mode).
Quadro quadro_dourado(std::int16_t modo) {
  const auto& m = mesa();
  const auto q = m.montado(distribuido());
  if (!q) throw std::runtime_error(q.error());
  namespace pt = engine::core::partida;
  const auto& jogo = m.vistas->jogo;
  pt::VistaEdicao vista;
  vista.colunas = 25;
  vista.linhas = 18;
  const pt::Partida partida =
      pt::Partida::nova(jogo.estado, vista, jogo.regras, jogo.simulacao, jogo.config, jogo.avisos);
  std::vector<qm::BotaoUsuarioFaixa> botoes;
  for (const auto& b : partida.estados_botoes_usuario())
    botoes.push_back(qm::BotaoUsuarioFaixa::da_partida(b));
  // A copy, so the scene staged below doesn't reach the state that mesa() shares with the other
  // tests.
  Estado e = m.estado();
  e.vista_mapa.YardMode = modo;
  e.vista_mapa.MapMode = 0;
  e.castas.LayDownQueenMode = 1;
  e.animais.CatOn = 1;
  e.animais.CatFrame = 1;
  e.animais.CatX = 300;
  e.animais.CatY = 30;
  e.animais.BirdOn = 1;
  e.animais.BirdX = 420;
  e.animais.BirdY = 20;
  auto& menino = e.menino;
  // Frame 104 with BoyHere 3 is the boy mowing right. Mode 1 needs him indoors with a frame of the
  // house, and there he is drawn although BoyHere is 0.
  menino.BoyHere = modo == 1 ? 0 : 3;
  menino.BoyFrame = modo == 1 ? 7 : 104;
  menino.BoyX = modo == 1 ? 129 : 250;
  menino.BoyY = modo == 1 ? 113 : 175;
  e.RainOn = 1;
  // A fixed tick keeps the drops where the golden pictures have them.
  e.GameTime = 77;
  e.SwarmCentX = 380;
  e.SwarmCentY = 120;
  for (auto* c : {&e.colonia_preta, &e.colonia_vermelha}) {
    const bool preta = c == &e.colonia_preta;
    c->SwarmCnt = 20;
    // Stored queens limit the swarm: black shows 3 alates, the smaller of 20 and 3, and red 16,
    // the cap. Filling 16 offsets is therefore enough.
    c->QueenStorage = preta ? 3 : 20;
    c->ColonyTotal = preta ? 4 : 6;
    for (std::size_t i = 0; i < 16; ++i) {
      const int d = preta ? -1 : 1;
      // Black spreads to the left and red to the right, from 4 up to 4 + 3 x 15 = 49 pixels from
      // the centre, so the two swarms don't cover each other.
      c->SwarmX[i] = static_cast<std::uint8_t>(static_cast<std::int8_t>(d * (4 + 3 * i)));
      c->SwarmY[i] = static_cast<std::uint8_t>(static_cast<std::int8_t>((i % 5) * 4 - 8));
    }
    // Black settles on each third patch and red on each fourth, so those divisible by 12 can hold
    // both. k * 29 is cut to a byte for a mix of heights: patch 9 gives 261, which becomes 5.
    for (std::size_t k = 0; k < c->YMapPop.size(); ++k)
      c->YMapPop[k] = k % (preta ? 3 : 4) == 0 ? static_cast<std::uint8_t>(k * 29) : 0;
  }
  Quadro t = Quadro::novo(640, 340, 7);
  // Asking for the hub without a file writes the shipped quintal_mapa.json back into the shared
  // installation.
  const auto hub = m.hub();
  const auto faltas = q->construir(t, hub, m.itf, e, botoes, true);
  EXPECT_TRUE(faltas.empty()) << faltas.front();
  const auto& fontes = m.itf.fontes;
  // The font number comes from the file, so it is compared with the list before it is used. A
  // number out of range or an empty place gives a null font, and then no balloon is drawn.
  const std::uint64_t f = q->config.balao_menino.fonte;
  q->desenhar(t, e, f < fontes.size() && fontes[f] ? &*fontes[f] : nullptr);
  // The message comes last because its box, rows 323 to 333, lies inside the client area: desenhar
  // would paint the backdrop over it.
  q->desenhar_mensagem(t, m.itf, fontes[0]->glifos("Click a patch to go there"));
  return t;
}

TEST(DesenhoQuintal, DouradosDosModos) {
  for (std::int16_t modo = 0; modo < 4; ++modo) {
    // The pictures are compared as RGB, so a change in the palette shows up here as well as a
    // change in the drawing. No value means no difference.
    const auto falta = fixture::diferenca_do_dourado(
        engine::formats::png::rgb_do_quadro(quadro_dourado(modo), mesa().paleta),
        "quintal_modo_" + std::to_string(modo));
    EXPECT_FALSE(falta) << *falta;
  }
}

// ---------------------------------------------------------------------------------------------
// Robustness

// Everything but the frame stays in the client area: a drawing differs from the quiet one only
// there, and nothing outside the box is touched.
void so_no_cliente(const qm::QuintalMapa& q, const Estado& e, const std::string& nome) {
  // The quiet yard is drawn with the same config, so the frame must be equal in both and whatever
  // an actor spills past the client area is a difference.
  const Quadro quieto = desenhado(q, estado_vazio());
  const Quadro t = desenhado(q, e);
  const Retangulo c = q.area_cliente();
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) {
      if (x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1) continue;
      if (em(t, x, y) != em(quieto, x, y)) {
        ADD_FAILURE() << nome << ": pixel (" << x << ", " << y << ")";
        // One pixel is enough to report; going on could add a failure for each pixel of a wide
        // spill.
        return;
      }
    }
}

TEST(DesenhoQuintal, EstadosAleatorios) {
  // The seed is fixed, so a round named in a failure can be repeated with the same standard
  // library.
  std::mt19937 sorteio(38);
  const auto u = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(sorteio); };
  const auto s16 = [&] { return static_cast<std::int16_t>(u(-32768, 32767)); };
  qm::QuintalMapa q = quintal_de_teste();
  q.config.cursor[0] = {5, 6};
  q.config.cursor[2] = {7, 8};
  for (int rodada = 0; rodada < 300; ++rodada) {
    Estado e = estado_vazio();
    // A third of the rounds take any 16-bit mode; the others stay at -1 to 4, one step past each
    // end of the real modes. The fields below are mixed in the same way, as wholly random values
    // would seldom land inside the yard.
    e.vista_mapa.YardMode = rodada % 3 == 0 ? s16() : static_cast<std::int16_t>(u(-1, 4));
    e.vista_mapa.MapMode = static_cast<std::int16_t>(u(0, 1));
    e.CurYardPnt = rodada % 4 == 0 ? ponto(s16(), s16()) : ponto(u(-2, 13), u(-2, 17));
    auto& m = e.menino;
    m.BoyHere = static_cast<std::int16_t>(u(-1, 6));
    m.BoyFrame = rodada % 5 == 0 ? s16() : static_cast<std::int16_t>(u(-2, 115));
    m.BoyX = rodada % 2 == 0 ? s16() : static_cast<std::int16_t>(u(-20, 530));
    m.BoyY = static_cast<std::int16_t>(u(-20, 280));
    e.animais.CatOn = static_cast<std::int16_t>(u(0, 3));
    e.animais.CatFrame = s16();
    e.animais.CatX = s16();
    e.animais.BirdOn = static_cast<std::int16_t>(u(0, 2));
    e.animais.BirdX = static_cast<std::int16_t>(u(-50, 600));
    e.animais.DogFrame = static_cast<std::int16_t>(u(-1, 104));
    e.ForSaleState = static_cast<std::int16_t>(u(0, 1));
    e.RainOn = static_cast<std::int16_t>(u(0, 1));
    e.GameTime = static_cast<std::uint32_t>(sorteio());
    e.SwarmCentX = s16();
    e.SwarmCentY = static_cast<std::int16_t>(u(-300, 300));
    for (auto* c : {&e.colonia_preta, &e.colonia_vermelha}) {
      c->SwarmCnt = s16();
      c->QueenStorage = static_cast<std::int16_t>(u(-5, 60));
      for (auto& b : c->SwarmX) b = static_cast<std::uint8_t>(sorteio());
      for (auto& b : c->SwarmY) b = static_cast<std::uint8_t>(sorteio());
      // About a quarter of the patches get people; the rest stay at 0, so empty and settled
      // patches lie side by side.
      for (auto& b : c->YMapPop) b = static_cast<std::uint8_t>(u(0, 3) == 0 ? sorteio() : 0);
    }
    so_no_cliente(q, e, "round " + std::to_string(rodada));
    if (HasFailure()) return;
  }
}

TEST(DesenhoQuintal, ArquivosExtremos) {
  std::mt19937 sorteio(3832);
  const auto u = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(sorteio); };
  const std::int16_t extremos[] = {-32768, -32767, -1, 0, 1, 32766, 32767};
  const auto x = [&] { return extremos[u(0, 6)]; };
  for (int rodada = 0; rodada < 60; ++rodada) {
    qm::QuintalMapa q = quintal_de_teste();
    auto& c = q.config;
    // Columns and rows may be extreme but must be positive, as must both steps: verificar would
    // refuse anything else. This config doesn't pass through it, so the two lines below do its
    // part for columns and rows.
    c.patch = {x(), x(), 32767, static_cast<std::int16_t>(u(0, 1) ? 32767 : 1), x()};
    if (c.patch.colunas <= 0) c.patch.colunas = 32767;
    if (c.patch.linhas <= 0) c.patch.linhas = 1;
    for (auto& p : c.poligono_cursor) p = {x(), x()};
    for (auto& p : c.poligono_colonia) p = {x(), x()};
    c.origem_patches = {x(), x()};
    c.ajuste_cursor_modos_0_1 = x();
    c.barras = {x(), x(), x(), x(), 61, 62};
    // 2000 drops, with their ranges at the limits of 16 bits: sums with the client's corner go
    // past that range and must neither wrap into view elsewhere nor leave the clip.
    c.sprites.chuva = {kGota, 2000, x(), x(), x()};
    c.sprites.cortador.parado = {x(), x()};
    c.sprites.placa.x = x();
    for (auto& e : c.cursor) e = {9, 10};
    for (std::int16_t modo = 0; modo < 4; ++modo) {
      Estado e = estado_vazio();
      e.vista_mapa.YardMode = modo;
      e.CurYardPnt = ponto(x(), x());
      // 255 gives the tallest bar, 64, and the red 1 the shortest. As both colonies are on each
      // patch, marks and bars are drawn for the whole table.
      e.colonia_preta.YMapPop.fill(255);
      e.colonia_vermelha.YMapPop.fill(1);
      e.RainOn = 1;
      e.ForSaleState = 1;
      so_no_cliente(q, e, "round " + std::to_string(rodada) + " mode " + std::to_string(modo));
      if (HasFailure()) return;
    }
  }
}

}  // namespace
