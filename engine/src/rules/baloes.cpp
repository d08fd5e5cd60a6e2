/*
 * Decides which speech balloon the game shows, and moves the rain and the winged swarms. Each
 * balloon step lets the speakers and then the spider draw their next words and put candidates in a
 * short list; escolher_balao takes the first visible one and empties the list. Two paths lead to
 * that step: animar, paced by call counters and game speed, and atualizar_baloes, for the live
 * view. All of it draws from the one random sequence in Estado, so the number and order of draws
 * are part of the behaviour. The tables must pass validar_tabelas first, since their powers of 2
 * serve as bit masks.
 */
#include "rules/baloes.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "base/json.hpp"
#include "recursos/json.hpp"
#include "recursos/recursos.hpp"
#include "rules/desenho.hpp"

namespace engine::rules::baloes {

namespace {

// The position in this list is the index into por_tipo, so the order must match the values of
// TipoFala, as it must in NOMES_MENSAGEM.
constexpr std::array<std::string_view, TIPOS_FALA> NOMES_CHAVE{
    "luta_preta", "luta_vermelha", "ovo", "rainha", "descanso", "aranha",
};
constexpr std::array<std::string_view, TIPOS_FALA> NOMES_MENSAGEM{
    "LutaPreta", "LutaVermelha", "Ovo", "Rainha", "Descanso", "Aranha",
};

}  // namespace

std::string_view nome_mensagem(TipoFala tipo) {
  // The modulo keeps an out-of-range value inside the array.
  return NOMES_MENSAGEM[static_cast<std::size_t>(tipo) % TIPOS_FALA];
}

}  // namespace engine::rules::baloes

template <>
struct engine::json::Registro<engine::rules::baloes::ConfigFala> {
  using R = engine::rules::baloes::ConfigFala;
  static constexpr std::string_view nome = "ConfigFala";
  // sorteio_espera and chance are sizes of random ranges, not masks; avancar_fala subtracts 1 to
  // get the mask.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("lista", &R::lista), obrigatorio("espera", &R::espera),
      obrigatorio("sorteio_espera", &R::sorteio_espera), obrigatorio("chance", &R::chance));
};

template <>
struct engine::json::Registro<engine::rules::baloes::ConfigAranha> {
  using R = engine::rules::baloes::ConfigAranha;
  static constexpr std::string_view nome = "ConfigAranha";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("espera_troca", &R::espera_troca),
                      obrigatorio("sorteio_troca", &R::sorteio_troca),
                      obrigatorio("falas_por_modo", &R::falas_por_modo),
                      obrigatorio("modo_maximo", &R::modo_maximo), obrigatorio("plano", &R::plano),
                      obrigatorio("passo", &R::passo));
};

// A map from the six kind names; any other key is an error, a missing one is the validator's.
template <>
struct engine::json::Leitor<engine::rules::baloes::FalasBaloes> {
  static Leitura<engine::rules::baloes::FalasBaloes> ler(const Json& valor) {
    if (!valor.is_object()) return erro_tipo(valor, esperado());
    engine::rules::baloes::FalasBaloes r;
    // Members are stored by the index of their name, so their order in the file does not matter. A
    // kind that is absent stays an empty optional, which validar_tabelas later reports.
    for (const auto& [chave, membro] : valor.get_ref<const Json::object_t&>()) {
      const auto i = detalhe::procurar_nome(engine::rules::baloes::NOMES_CHAVE, chave);
      if (!i) return erro_variante(chave, engine::rules::baloes::NOMES_CHAVE);
      auto e = detalhe::ler_em<engine::rules::baloes::ConfigFala>(membro, chave);
      if (!e) return std::unexpected(std::move(e).error());
      r.por_tipo[*i] = *e;
    }
    return r;
  }
  static std::string esperado() { return "a map of speech kinds"; }
};

template <>
struct engine::json::Registro<engine::rules::baloes::TabelasBaloes> {
  using R = engine::rules::baloes::TabelasBaloes;
  static constexpr std::string_view nome = "TabelasBaloes";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("falas", &R::falas), obrigatorio("aranha", &R::aranha),
      obrigatorio("maximo", &R::maximo),
      obrigatorio("linhas_acima_minimas", &R::linhas_acima_minimas),
      obrigatorio("meio_da_celula", &R::meio_da_celula),
      obrigatorio("deslocamento", &R::deslocamento), obrigatorio("fonte", &R::fonte),
      obrigatorio("cor_tinta", &R::cor_tinta), obrigatorio("cor_fundo", &R::cor_fundo));
};

namespace engine::rules::baloes {

namespace {

using estado::Candidato;
using estado::EstadoBaloes;

// Upper bound on the candidate list, whatever the tables' maximo asks for.
constexpr std::size_t CANDIDATOS = 6;
// Marks an unused candidate, which escolher_balao skips.
constexpr std::uint8_t SEM_TIPO = 255;
constexpr std::int32_t GOTAS_DE_CHUVA = 28;
constexpr std::int32_t ALADOS_MAXIMOS = 16;

// Slots in visiting order, with their kinds.
struct Fala {
  std::size_t slot;
  std::array<TipoFala, 2> tipos;
  // How many entries of tipos count; in the slots with one kind the second entry is only filler.
  std::size_t n;
};
// The visiting order fixes both the order of the random draws and the priority of the balloons,
// since the first visible candidate wins: fights come before eggs, the queen and rest.
constexpr std::array<Fala, 4> ORDEM_SLOTS{{
    {0, {TipoFala::luta_preta, TipoFala::luta_vermelha}, 2},
    {3, {TipoFala::ovo, TipoFala::ovo}, 1},
    {2, {TipoFala::rainha, TipoFala::rainha}, 1},
    {1, {TipoFala::descanso, TipoFala::descanso}, 1},
}};

bool potencia_valida(std::uint16_t n) {
  // A power of 2 has a single bit set: 64 & 63 is 0, but 96 & 95 is 64, so 96 is refused. Only
  // such sizes turn n - 1 into a mask that yields every value from 0 to n - 1.
  return n >= 2 && n <= 256 && (n & (n - 1)) == 0;
}

bool silly(const Estado& e) {
  return e.OptionStates[5] == 1;
}

std::size_t indice(TipoFala t) {
  return static_cast<std::size_t>(t);
}

// Keeps the low 16 bits, so values wrap instead of saturating: 32768 becomes -32768.
std::int16_t i16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF));
}

// The result points into the state itself, so it is valid only while contexto_tick keeps its
// value. A context that is present but not marked no_tick counts as no live view.
const Estado::VistaViva* vista_ativa(const Estado& e) {
  return e.contexto_tick && e.contexto_tick->no_tick ? &*e.contexto_tick : nullptr;
}

// An anchor in plane pixels against the view (the live view when active, else the map view).
bool na_vista(const Estado& e, const TabelasBaloes& t, std::int16_t x, std::int16_t y,
              std::int32_t plano) {
  std::int32_t ox = e.vista_mapa.MapPnt.x;
  std::int32_t oy = e.vista_mapa.MapPnt.y;
  std::int32_t p = e.vista_mapa.MapPlane;
  if (const auto* v = vista_ativa(e)) {
    ox = v->origem_x;
    oy = v->origem_y;
    p = v->plano;
  }
  const std::int32_t cx = x / 16;
  const std::int32_t cy = y / 16;
  // The row test leaves room for the balloon above its anchor: with the view's top at row 10 and
  // linhas_acima_minimas 2, the anchor must be at row 12 or lower. The view's size comes from
  // e.baloes in both cases; only origin and plane switch to the live view.
  return plano == p && ox <= cx && cx < ox + e.baloes.largura_vista &&
         oy <= cy - t.linhas_acima_minimas && cy < oy + e.baloes.altura_vista;
}

std::size_t limite_candidatos(const TabelasBaloes& t) {
  return static_cast<std::size_t>(std::min<std::uint64_t>(t.maximo, CANDIDATOS));
}

bool cabe_candidato(const EstadoBaloes& b, const TabelasBaloes& t) {
  return b.num_candidatos >= 0 && static_cast<std::size_t>(b.num_candidatos) < limite_candidatos(t);
}

// Does not check for room; callers must have asked cabe_candidato first.
void adicionar(EstadoBaloes& b, const Candidato& c) {
  b.candidatos[static_cast<std::size_t>(b.num_candidatos)] = c;
  b.num_candidatos = static_cast<std::int16_t>(b.num_candidatos + 1);
}

// Speakers, spider frame and spider talk, then the choice; returns the work units.
std::uint32_t passo_baloes(Estado& e, const TabelasBaloes& t, const Deslocamentos& dx8,
                           const Deslocamentos& dy8, std::uint32_t tempo, bool aranha_na_vista) {
  // The work count grows by one for each random draw made in this step, given validated tables.
  std::uint32_t trabalho = falas_dos_falantes(e, t, tempo);
  if (aranha_na_vista) {
    // In mode 5 the picture frame stays as it was and nothing is drawn for it. Otherwise it is
    // either fixed at 0, again without a draw, or a random frame from 0 to 3.
    if (e.aranha.SMode != 5) {
      if (e.aranha.SMode <= 1 && e.amarela.MeSMode < 6) {
        e.QuadroAranha = 0;
      } else {
        e.QuadroAranha = static_cast<std::uint8_t>(e.avancar_srand1() & 3);
        trabalho += 1;
      }
    }
    trabalho += fala_da_aranha(e, t, dx8, dy8, tempo);
  }
  // Runs even when nobody spoke, because it also clears the previous balloon.
  escolher_balao(e, t);
  return trabalho;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tables

Resultado<void> validar_tabelas(const TabelasBaloes& t) {
  for (std::size_t k = 0; k < TIPOS_FALA; ++k) {
    const auto& f = t.falas.por_tipo[k];
    if (!f) return falha("baloes.json: missing speech {}", NOMES_MENSAGEM[k]);
    if (!potencia_valida(f->sorteio_espera) || !potencia_valida(f->chance))
      return falha(
          "baloes.json: {}: sorteio_espera and chance must be powers of 2 between 2 and "
          "256",
          NOMES_MENSAGEM[k]);
  }
  // falas_por_modo is the stride between the spider's modes in its text list, so it must be at
  // least 1.
  if (!potencia_valida(t.aranha.sorteio_troca) || t.aranha.falas_por_modo <= 0)
    return falha("baloes.json: invalid aranha");
  return {};
}

// Only reads the file; the checks are made by carregar_tabelas.
Resultado<TabelasBaloes> ler_arquivo(const recursos::Recursos& recursos, std::string_view nome) {
  return recursos.carregar_config<TabelasBaloes>(nome);
}

Resultado<TabelasBaloes> ler_texto(std::string_view texto) {
  return json::ler_texto<TabelasBaloes>(texto);
}

Resultado<TabelasBaloes> carregar_tabelas(const recursos::Recursos& recursos) {
  auto t = ler_arquivo(recursos, ARQUIVO_BALOES);
  if (!t) return falha(std::move(t.error()));
  if (auto v = validar_tabelas(*t); !v) return falha(std::move(v.error()));
  return std::move(*t);
}

Baloes Baloes::novo(const recursos::Recursos& recursos, const TabelasBaloes& tabelas) {
  Baloes b;
  for (std::size_t k = 0; k < TIPOS_FALA; ++k)
    if (const auto& f = tabelas.falas.por_tipo[k])
      b.textos_[k] = recursos.lista_de_textos(f->lista);
  return b;
}

// ---------------------------------------------------------------------------------------------
// Balloons

void avancar_fala(Estado& e, const TabelasBaloes& t, TipoFala tipo, std::uint32_t tempo, bool volta,
                  std::int32_t limite) {
  const auto k = indice(tipo);
  const auto& f = t.falas.por_tipo[k];
  if (!f) return;
  auto& b = e.baloes;
  // Two draws are made on each call, the first for the next deadline and the second for whether to
  // speak, so the sequence advances equally either way.
  const std::uint16_t r = e.avancar_srand1();
  // With espera 100 and sorteio_espera 64, the next decision falls 100 to 163 after tempo.
  b.prazo_fala[k] = tempo + f->espera + (r & static_cast<std::uint16_t>(f->sorteio_espera - 1));
  const std::uint16_t u = e.avancar_srand1();
  // With chance 8 the mask is 7, so one value in eight leads to speech.
  if ((u & static_cast<std::uint16_t>(f->chance - 1)) == 0) {
    const std::int16_t v = i16(std::int64_t{b.indice_fala[k]} + 1);
    // With volta and limite 3, index 3 moves on to 4 and returns to 0. Without volta the index
    // keeps growing and wraps at 16 bits.
    b.indice_fala[k] = volta && v > limite ? std::int16_t{0} : v;
    b.falar[k] = 1;
  } else {
    b.falar[k] = 0;
  }
}

std::uint32_t falas_dos_falantes(Estado& e, const TabelasBaloes& t, std::uint32_t tempo) {
  // Speakers are silent unless the silly option is on and CheiroVisivel is -1; no random draw is
  // made then.
  if (!silly(e) || e.CheiroVisivel != -1) return 0;
  auto& b = e.baloes;
  std::uint32_t trabalho = 0;
  for (const auto& fala : ORDEM_SLOTS) {
    const std::size_t s = fala.slot;
    const std::span tipos(fala.tipos.data(), fala.n);
    // A waiting speaker takes the slot only once its state is back at 0; a negative coordinate
    // means that none is waiting.
    if (b.estado_falante[s] == 0 && b.falante_pendente[s].x >= 0 && b.falante_pendente[s].y >= 0) {
      b.falante_ativo[s] = b.falante_pendente[s];
      b.plano_ativo[s] = b.plano_pendente[s];
      b.estado_falante[s] = i16(std::int64_t{b.estado_falante[s]} + 1);
      for (const TipoFala tipo : tipos) {
        // A zero deadline lies before any later tempo, so the new speaker decides at once unless
        // the game is paused.
        b.prazo_fala[indice(tipo)] = 0;
        // A new fight speaker keeps the fight kinds' last word until its first decision.
        if (s != 0) b.falar[indice(tipo)] = 0;
      }
    }
    if (b.estado_falante[s] <= 0) continue;
    // A pause stops new decisions, but words already being spoken are still offered below.
    if (e.GamePaused == 0) {
      for (const TipoFala tipo : tipos) {
        if (b.prazo_fala[indice(tipo)] < tempo) {
          avancar_fala(e, t, tipo, tempo, false, 0);
          trabalho += 2;
        }
      }
    }
    for (const TipoFala tipo : tipos) {
      if (b.falar[indice(tipo)] == 0 || !cabe_candidato(b, t)) continue;
      // Speakers are stored in cells, so they are turned into pixels here: with meio_da_celula 8,
      // column 10 gives 10 * 16 + 8 = 168.
      const Candidato c{i16(std::int64_t{b.falante_ativo[s].x} * 16 + t.meio_da_celula),
                        i16(std::int64_t{b.falante_ativo[s].y} * 16 + t.meio_da_celula),
                        b.plano_ativo[s], b.indice_fala[indice(tipo)],
                        static_cast<std::uint8_t>(tipo)};
      if (na_vista(e, t, c.x, c.y, c.plano)) adicionar(b, c);
    }
  }
  return trabalho;
}

std::uint32_t fala_da_aranha(Estado& e, const TabelasBaloes& t, const Deslocamentos& dx8,
                             const Deslocamentos& dy8, std::uint32_t tempo) {
  if (!silly(e)) return 0;
  const auto& a = t.aranha;
  auto& b = e.baloes;
  const std::size_t k = indice(TipoFala::aranha);
  std::uint32_t trabalho = 0;
  if (e.GamePaused == 0 && b.prazo_fala[k] < tempo) {
    // The spider's index cycles within one mode: with 4 lines per mode it runs from 0 to 3.
    avancar_fala(e, t, TipoFala::aranha, tempo, true, std::int32_t{a.falas_por_modo} - 1);
    trabalho += 2;
  }
  const std::int16_t modo = e.aranha.SMode;
  // A change of mode silences the spider and starts a new wait, so a line of the old mode is not
  // carried over. Above modo_maximo this branch is taken on every call, which keeps it silent and
  // costs one draw each time, even while paused.
  if (modo > a.modo_maximo || modo != b.modo_fala_aranha) {
    const std::uint16_t r = e.avancar_srand1();
    b.prazo_fala[k] =
        a.espera_troca + tempo + (r & static_cast<std::uint16_t>(a.sorteio_troca - 1));
    b.falar[k] = 0;
    b.modo_fala_aranha = modo;
    return trabalho + 1;
  }
  if (b.falar[k] != 0 && cabe_candidato(b, t)) {
    // The mask keeps the direction within the eight entries of dx8 and dy8.
    const auto d = static_cast<std::size_t>(e.aranha.SpidDir & 7);
    const Candidato c{i16(std::int64_t{e.aranha.SpidX} + std::int64_t{dx8[d]} * a.passo),
                      i16(std::int64_t{e.aranha.SpidY} + std::int64_t{dy8[d]} * a.passo), a.plano,
                      i16(std::int64_t{modo} * a.falas_por_modo + b.indice_fala[k]),
                      static_cast<std::uint8_t>(TipoFala::aranha)};
    if (na_vista(e, t, c.x, c.y, c.plano)) adicionar(b, c);
  }
  return trabalho;
}

void escolher_balao(Estado& e, const TabelasBaloes& t) {
  auto& b = e.baloes;
  b.balao = Candidato{};
  // The whole array is scanned without regard to num_candidatos, which is why the entries must be
  // wiped below and not just the count reset.
  for (const auto& c : b.candidatos) {
    if (c.tipo != SEM_TIPO && na_vista(e, t, c.x, c.y, c.plano)) {
      b.balao = c;
      break;
    }
  }
  b.candidatos.fill(Candidato{});
  b.num_candidatos = 0;
}

// ---------------------------------------------------------------------------------------------
// The animation step and the live view

void animar(Estado& e, const ContextoAnimacao& c, ContadoresAnimacao& n,
            const TabelasBaloes& tabelas, const Deslocamentos& dx8, const Deslocamentos& dy8) {
  // Calls are counted even while stopped, so the rhythm of one in eight continues through a stop.
  n.chamadas += 1;
  if (c.parado != 0) return;
  if (n.chamadas % 8 != 0 && c.todo_quadro == 0) return;
  const std::uint8_t f = n.fase;
  // The phase advances before the speed tests; otherwise a skipped phase would never be left.
  n.fase = static_cast<std::uint8_t>((f + 1) & 63);
  // Speed 3 runs on one phase in four and speed 2 on every second one; other speeds run on each
  // phase.
  if (e.GameSpeed == 3 && (f & 3) != 0) return;
  if (e.GameSpeed == 2 && (f & 1) != 0) return;

  // Each part runs every second time unless told to run always.
  const auto alternar = [](std::uint8_t& a) {
    // Starting from 0, the first call sets 1 and skips, and the second returns to 0 and runs.
    a = a == 0 ? 1 : 0;
    return a == 0;
  };
  // When chuva_sempre is set the flag is not flipped, so the alternation later resumes where it
  // stood.
  if (c.chuva_e_revoada != 0 && (c.chuva_sempre != 0 || alternar(n.alterna_chuva))) {
    const std::int16_t modo = e.vista_mapa.YardMode;
    animar_chuva(e, modo);
    const std::int16_t menino = e.menino.BoyHere;
    if (modo <= 1 && (menino == 3 || menino == 4) && e.GamePaused == 0)
      e.empurrar_som(c.som_presente != 0, c.som);
  }
  if (c.baloes != 0 && (c.baloes_sempre != 0 || alternar(n.alterna_baloes)))
    passo_baloes(e, tabelas, dx8, dy8, c.tempo, c.aranha_na_vista != 0);
}

void atualizar_baloes(Estado& e) {
  if (!vista_ativa(e) || !e.contexto_tick->tabelas_baloes) return;
  // Copied: the step below writes the state that holds the view.
  const auto tabelas = e.contexto_tick->tabelas_baloes;
  const Estado::VistaViva v = *e.contexto_tick;
  const std::int64_t sx = e.aranha.SpidX;
  const std::int64_t sy = e.aranha.SpidY;
  // The spider's pixels are compared with the view in cells times 16, both edges included: origin
  // column 5 and width 20 accept 80 to 400.
  const bool aranha =
      (v.plano == 0 || v.plano == 1) && e.aranha.SpidOn != 0 &&
      std::int64_t{v.origem_x} * 16 <= sx && sx <= (std::int64_t{v.origem_x} + v.largura) * 16 &&
      std::int64_t{v.origem_y} * 16 <= sy && sy <= (std::int64_t{v.origem_y} + v.altura) * 16;
  const std::uint32_t trabalho = passo_baloes(e, *tabelas, v.dx8, v.dy8, v.tempo, aranha);
  auto& viva = *e.contexto_tick;
  viva.quadros += 1;
  viva.total += trabalho;
  if (auto quadro = e.tirar_instantaneo(v.plano)) {
    // Planes 0 and 1 both show the surface, so the event reports them as 1.
    const std::int16_t plano = v.plano <= 1 ? std::int16_t{1} : v.plano;
    e.empurrar_evento(estado::Evento::instantaneo(plano, std::move(*quadro)));
  }
}

void avancar_tempo_vista(Estado& e, std::uint32_t t) {
  // Without a live view the time is dropped.
  if (vista_ativa(e)) e.contexto_tick->tempo += t;
}

void rolar_vista_para(Estado& e, std::int32_t plano, std::int32_t x, std::int32_t y) {
  if (plano <= 0 || e.CurGameType == 3 || !vista_ativa(e)) return;
  auto& v = *e.contexto_tick;
  v.plano = i16(plano);
  const auto [nx, ny] =
      desenho::passo_em_linha(v.origem_x, v.origem_y, x, y, plano, v.largura, v.altura);
  // The plane has already been switched here; only a moved origin triggers a new balloon step and
  // snapshot.
  if (nx == v.origem_x && ny == v.origem_y) return;
  v.origem_x = i16(nx);
  v.origem_y = i16(ny);
  // Must come after the new origin is stored, since it reads the view from the state.
  atualizar_baloes(e);
}

// ---------------------------------------------------------------------------------------------
// Rain and swarms

void animar_chuva(Estado& e, std::int32_t modo) {
  if (modo > 1) return;
  const auto& m = e.menino;
  // The boy's message is taken down once the clock has passed BoyMsgCnt.
  if ((modo | m.BoyHere) != 0 && m.BoyFrame >= 0 && e.GamePaused == 0 && e.relogio &&
      *e.relogio > static_cast<std::uint32_t>(m.BoyMsgCnt))
    e.menino.BoyMessOn = 0;
  if (e.RainOn != 0)
    for (std::int32_t i = 0; i < GOTAS_DE_CHUVA; ++i) e.avancar_srand1();
  animar_revoada(e);
}

void animar_revoada(Estado& e) {
  if (e.vista_mapa.MapMode != 0) return;
  const std::int32_t cx = e.CurYardPnt.x;
  const std::int32_t cy = e.CurYardPnt.y;
  // The swarm centre follows the yard position along slanted axes: position (2, 1) gives x = 56 -
  // 10 + 178 = 224 and y = 56.
  e.SwarmCentX = i16(28 * cx - 10 * cy + 178);
  e.SwarmCentY = i16(10 * cy + 46);

  const auto alados = [](const estado::BlocoColonia& b) {
    // Caps the moving ants at 16 and treats a negative QueenStorage as 0.
    return std::min(
        {ALADOS_MAXIMOS, std::int32_t{b.SwarmCnt}, std::max(std::int32_t{b.QueenStorage}, 0)});
  };
  const auto fora = [](std::int32_t v) { return v < -15 || v > 15; };
  const auto byte = [](std::int32_t v) { return static_cast<std::uint8_t>(v & 0xFF); };

  auto& preta = e.colonia_preta;
  for (std::int32_t i = 0; i < alados(preta); ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Offsets are stored as bytes but are signed: 0xFB reads as -5.
    std::int32_t sx = static_cast<std::int8_t>(preta.SwarmX[k]);
    std::int32_t sy = static_cast<std::int8_t>(preta.SwarmY[k]);
    if (fora(sx) || fora(sy)) {
      // An ant that strayed beyond 15 on either axis restarts on both, between -10 and 5, and then
      // takes the usual step of -1 to 1. That costs two extra draws.
      sx = (e.avancar_srand1() & 15) - 10;
      sy = (e.avancar_srand1() & 15) - 10;
    }
    sx += e.avancar_srand1() % 3 - 1;
    sy += e.avancar_srand1() % 3 - 1;
    preta.SwarmX[k] = byte(sx);
    preta.SwarmY[k] = byte(sy);
  }

  auto& vermelha = e.colonia_vermelha;
  for (std::int32_t i = 0; i < alados(vermelha); ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Unlike the black swarm, red ants make exactly two draws each, restarting or not.
    const std::int32_t w1 = e.avancar_srand1();
    const std::int32_t w2 = e.avancar_srand1();
    std::int32_t sx = static_cast<std::int8_t>(vermelha.SwarmX[k]);
    std::int32_t sy = static_cast<std::int8_t>(vermelha.SwarmY[k]);
    const bool reinicia = fora(sx) || fora(sy);
    // A restart puts the ant within 1 of the centre: -1 plus 0 to 2. Otherwise 7 with a remainder
    // of 2 becomes 8.
    sx = (reinicia ? -1 : sx - 1) + w1 % 3;
    sy = (reinicia ? -1 : sy - 1) + w2 % 3;
    vermelha.SwarmX[k] = byte(sx);
    vermelha.SwarmY[k] = byte(sy);
  }
}

}  // namespace engine::rules::baloes
