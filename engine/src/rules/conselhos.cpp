/*
 * Runs the tutorial as a two-state cycle: TutGiven 0 means the lesson numbered TutLesson is due to
 * be given, 1 means its condition is being watched. passo_conselhos drives it, calling dar_licao
 * to run the action and queue the text, then licao_concluida on later acting calls. The two halves
 * communicate through LessonTemp, a 16-bit snapshot or flag, and MarcaLicao, a deadline or tile
 * goal, so a lesson's action has to prepare what its condition reads.
 */
#include "rules/conselhos.hpp"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <variant>

#include "rules/misterio.hpp"

namespace engine::rules::regras {

namespace {

using estado::soma16;
namespace ao_dar = quintal::ao_dar;
namespace concluida = quintal::concluida;

// Table values are outside input: a sum past the range stays at its end ("never" for a wait).
std::int64_t soma64(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  // Two addends of opposite sign cannot overflow, so on overflow both share b's sign and it alone
  // picks the end.
  return b > 0 ? std::numeric_limits<std::int64_t>::max()
               : std::numeric_limits<std::int64_t>::min();
}

// LessonTemp has room for one number, so a place is stored as x + y: (10, 20) gives 30 and (11,
// 20) gives 31. Giving and testing must both use this same sum.
std::int16_t soma_posicao(const Estado& e) {
  return soma16(e.amarela.MeLocX, e.amarela.MeLocY);
}
std::int16_t soma_vista(const Estado& e) {
  return soma16(e.vista_mapa.MapPnt.x, e.vista_mapa.MapPnt.y);
}
std::int16_t soma_tarefas(const Estado& e) {
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>(e.castas.modeLevels[0] + e.castas.modeLevels[1]));
}

void esperar(MarcaLicao& marca, std::int64_t espera, std::int64_t agora) {
  marca.marca = marca_de_espera(espera, agora);
  marca.ativa = 1;
  marca.espera = static_cast<std::uint64_t>(espera);
}

void saude_amarela(Estado& e, const amarela::TabelasAmarela& t, std::int16_t valor) {
  auto& a = e.amarela;
  const std::int16_t vida_maxima = t.regras.vida_maxima;
  // NeverHungry replaces the asked value with the maximum. The countdown reset looks at v before
  // the cap. MeWantFood comes last because it reads the new MeHealth: at health 25, a MeWarnHealth
  // of 30 sets it even when fome_minima is 20.
  const std::int16_t v = e.NeverHungry != 0 ? vida_maxima : valor;
  if (v > 0) a.MeHealthCntDwn = 0;
  // A negative vida_maxima (refused when the tables load) gives 0, not a reversed range.
  a.MeHealth = std::max<std::int16_t>(0, std::min(v, vida_maxima));
  a.MeWantFood = a.MeWarnHealth >= a.MeHealth || t.regras.fome_minima >= a.MeHealth ? 1 : 0;
}

}  // namespace

std::int64_t marca_de_espera(std::int64_t espera, std::int64_t agora) {
  return soma64(agora, espera);
}

void dar_licao(Estado& e, std::span<const quintal::Licao> licoes,
               const amarela::TabelasAmarela& amarela, MarcaLicao& marca, std::int64_t agora,
               std::int16_t n) {
  const quintal::Licao* l = quintal::procurar_licao(licoes, n);
  // An unknown number changes nothing here, yet passo_conselhos still marks it as given.
  if (l == nullptr) return;
  std::visit(
      [&](const auto& acao) {
        using A = std::decay_t<decltype(acao)>;
        if constexpr (std::is_same_v<A, ao_dar::MarcoEscavacao>) {
          // Here the mark is a tile count, not a time: 40 tiles dug and a soma of 5 give 45, and
          // EscavouAlemDoMarco can be met only from 46 on.
          marca.marca = soma64(e.colonia_preta.TilesDug, acao.soma);
        } else if constexpr (std::is_same_v<A, ao_dar::MarcarPosicaoEEsperar>) {
          e.tutorial.LessonTemp = soma_posicao(e);
          esperar(marca, acao.espera, agora);
        } else if constexpr (std::is_same_v<A, ao_dar::MarcarVistaEEsperar>) {
          e.tutorial.LessonTemp = soma_vista(e);
          esperar(marca, acao.espera, agora);
        } else if constexpr (std::is_same_v<A, ao_dar::MarcarPosicao>) {
          e.tutorial.LessonTemp = soma_posicao(e);
        } else if constexpr (std::is_same_v<A, ao_dar::MarcarTarefas>) {
          e.tutorial.LessonTemp = soma_tarefas(e);
        } else if constexpr (std::is_same_v<A, ao_dar::ZerarTemp>) {
          e.tutorial.LessonTemp = 0;
        } else if constexpr (std::is_same_v<A, ao_dar::SaudeAmarela>) {
          saude_amarela(e, amarela, acao.valor);
        } else if constexpr (std::is_same_v<A, ao_dar::FormigasPretas>) {
          criar_formigas(e, false, acao.n);
        } else if constexpr (std::is_same_v<A, ao_dar::PularLicao>) {
          // The message below still belongs to lesson n, since l was looked up first, but later
          // tests use the new TutLesson: after lesson 4 is given this way, lesson 5's condition is
          // watched, and meeting it leads to 6.
          e.tutorial.TutLesson = soma16(e.tutorial.TutLesson, 1);
        }
        // Nada does nothing; FormigasPretasELimparAlarme works after the message.
      },
      static_cast<const quintal::AoDar::variant&>(l->ao_dar));
  // Chosen after the action, so a value the action has just put in LessonTemp decides the text.
  const bool temp = l->texto_se_temp && e.tutorial.LessonTemp != 0;
  e.empurrar_evento(estado::Evento::mensagem(temp ? *l->texto_se_temp : l->texto));
  if (const auto* acao = std::get_if<ao_dar::FormigasPretasELimparAlarme>(&l->ao_dar)) {
    criar_formigas(e, false, acao->n);
    std::ranges::fill(e.PherMapA.dados(), std::uint8_t{0});
  }
}

bool licao_concluida(Estado& e, std::span<const quintal::Licao> licoes, const MarcaLicao& marca,
                     std::span<const std::uint16_t> janelas_na_frente, std::int64_t agora,
                     std::int16_t n) {
  const quintal::Licao* l = quintal::procurar_licao(licoes, n);
  if (l == nullptr) return false;
  auto& a = e.amarela;
  auto& temp = e.tutorial.LessonTemp;
  return std::visit(
      [&](const auto& c) -> bool {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, concluida::Sempre>) {
          return true;
        } else if constexpr (std::is_same_v<C, concluida::Nunca>) {
          return false;
        } else if constexpr (std::is_same_v<C, concluida::EscavouAlemDoMarco>) {
          return marca.marca < e.colonia_preta.TilesDug && a.MeMoveMe == 0;
        } else if constexpr (std::is_same_v<C, concluida::NoPlano>) {
          return a.MePlane == c.plano;
        } else if constexpr (std::is_same_v<C, concluida::AndouEEsperou>) {
          return soma_posicao(e) != temp && a.MeDis == 0 && agora > marca.marca;
        } else if constexpr (std::is_same_v<C, concluida::VistaMudouOuEsperou>) {
          return soma_vista(e) != temp || agora > marca.marca;
        } else if constexpr (std::is_same_v<C, concluida::JanelaNaFrente>) {
          return std::ranges::find(janelas_na_frente, c.janela) != janelas_na_frente.end();
        } else if constexpr (std::is_same_v<C, concluida::SuperficieAcimaDe>) {
          if (a.MePlane != 1) return false;
          const auto t = e.MapA.ler(a.MeLocX, a.MeLocY);
          return t && *t > c.tile;
        } else if constexpr (std::is_same_v<C, concluida::SaudeAcimaDe>) {
          return a.MeHealth > c.valor;
        } else if constexpr (std::is_same_v<C, concluida::TipoAmarela>) {
          return a.MeType == c.tipo_formiga;
        } else if constexpr (std::is_same_v<C, concluida::DefesaAcimaDe>) {
          return e.colonia_preta.ModePop[5] > c.valor;
        } else if constexpr (std::is_same_v<C, concluida::AndouSoltandoAlarme>) {
          return soma_posicao(e) != temp && a.MeDropAlarm != 0 && a.MeDis == 0;
        } else if constexpr (std::is_same_v<C, concluida::TempMarcadoDesligaAlarme>) {
          // Testing has a side effect: alarm dropping goes off at the first test, even when temp
          // is still 0 and the lesson stays open.
          if (a.MeDropAlarm != 0) {
            a.MeDropAlarm = 0;
            e.CheiroVisivel = -1;
          }
          return temp != 0;
        } else if constexpr (std::is_same_v<C, concluida::TempMarcado>) {
          return temp != 0;
        } else if constexpr (std::is_same_v<C, concluida::PlanoDoMapa>) {
          return e.vista_mapa.MapPlane == c.plano;
        } else if constexpr (std::is_same_v<C, concluida::ModoQuintal>) {
          return e.vista_mapa.YardMode == c.modo;
        } else if constexpr (std::is_same_v<C, concluida::TarefasMudaram>) {
          return soma_tarefas(e) != temp;
        } else {
          // A condition type added without its own branch stops the build here instead of being
          // taken for this one.
          static_assert(std::is_same_v<C, concluida::EntrouNumNinho>);
          if (a.MePlane == 2) {
            // LessonTemp keeps which nest was entered, 1 for plane 2 and 0 for plane 3, so the
            // next lesson can choose texto_se_temp by it, provided its own action leaves
            // LessonTemp alone.
            temp = 1;
            return true;
          }
          if (a.MePlane == 3) {
            temp = 0;
            return true;
          }
          return false;
        }
      },
      static_cast<const quintal::Concluida::variant&>(l->concluida));
}

void passo_conselhos(Estado& e, const quintal::TabelasConselhos& tabelas,
                     const amarela::TabelasAmarela& amarela, MarcaLicao& marca,
                     std::span<const std::uint16_t> janelas_na_frente, std::int64_t mac_por_tick) {
  if (e.CurGameType != 0) return;
  auto& t = e.tutorial;
  const std::int32_t proximo = std::int32_t{t.TutorCnt} + 1;
  t.TutorCnt = static_cast<std::int16_t>(proximo > 1024 ? 0 : proximo);
  if (t.TutorCnt % 8 != 0) return;
  // This counts acting calls, about one in eight, not ticks: a licao_minima_ticks of 10 takes
  // about 80 calls to reach.
  t.TutHowLong = soma16(t.TutHowLong, 1);
  const std::int64_t agora = relogio_fino(e, mac_por_tick);
  if (t.TutGiven == 0) {
    dar_licao(e, tabelas.licoes, amarela, marca, agora, t.TutLesson);
    t.TutGiven = 1;
    t.TutHowLong = 0;
  } else if (licao_concluida(e, tabelas.licoes, marca, janelas_na_frente, agora, t.TutLesson)) {
    t.TutLesson = soma16(t.TutLesson, 1);
    t.TutGiven = 0;
  } else if (t.TutHowLong >= tabelas.licao_minima_ticks && agora > marca.marca) {
    // The lesson number stays, so the next acting call gives the same lesson again and reruns its
    // action, new ants included. Completion is tested first, so a lesson met just as the wait runs
    // out moves on instead of repeating.
    t.TutGiven = 0;
  }
}

}  // namespace engine::rules::regras
