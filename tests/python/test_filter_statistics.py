"""The filter with measurements as a filter: a twin experiment (a truth
made here from the filter's own state model, measured with noise), the
likelihood's estimate of the heat factor over 20 seeds, and the same run
through an established Kalman filter (statsmodels) where the model is
linear. Needs numpy, SciPy and statsmodels (Debian's python3-scipy and
python3-statsmodels); the package on PYTHONPATH.
"""
import math

import numpy
import pytest

import sunheat

HOURS, LATITUDE, Q, R, SOLAR = 4000, 40.7, 0.05, 0.25, 1300.0
PARAMETERS = dict(hours=HOURS, latitude=LATITUDE, solar_intensity=SOLAR, process_noise=Q, measurement_noise=R)
SIN_ELEVATION = sunheat.run(hours=HOURS, latitude=LATITUDE).sin_elevation.to_numpy()


def truth(seed, heat_factor=0.001):
    """The filter's state model, written here: each hour the flux's step
    (sunlight at 1300 W/m^2 while the sun is up, less the emission of the
    last temperature) and Gaussian noise of variance Q, from 290 K (the
    filter starts at 300 K); double arithmetic, no code of the model's."""
    rng = numpy.random.default_rng(seed)
    x = numpy.empty(HOURS)
    previous = 290.0
    for hour in range(HOURS):
        sunlight = SOLAR * SIN_ELEVATION[hour] if SIN_ELEVATION[hour] > 0 else 0.0
        previous = previous + heat_factor * (sunlight - 5.6704e-8 * previous**4) + rng.normal(0, math.sqrt(Q))
        x[hour] = previous
    return x, rng


@pytest.mark.parametrize("every, better", [(1, 8.0), (6, 4.0), (24, 2.5)])
def test_a_twin_experiment(every, better):
    """Measured every k-th hour with noise of variance R: the filtered run
    is closer to the truth than the free run by the factor given (after
    100 hours of settling), and closer than the noise itself where every
    hour is measured; the normalised innovations have mean 0 and variance 1
    within four standard errors of their sample (1 / sqrt(n) and
    sqrt(2 / n)), after the first ten."""
    x, rng = truth(7)
    at = numpy.arange(0, HOURS, every)
    z = x[at] + rng.normal(0, math.sqrt(R), at.size)
    filtered = sunheat.run(measurements=(at, z), **PARAMETERS)
    free = sunheat.run(measurements=([], []), **PARAMETERS)
    error = numpy.sqrt(numpy.mean((filtered.temperature.to_numpy() - x)[100:] ** 2))
    free_error = numpy.sqrt(numpy.mean((free.temperature.to_numpy() - x)[100:] ** 2))
    assert free_error > better * error, (free_error, error)
    if every == 1:
        assert error < math.sqrt(R), error
    v = filtered.innovation.to_numpy()[at][10:]
    s = filtered.innovation_variance.to_numpy()[at][10:]
    n = v.size
    assert abs(numpy.mean(v / numpy.sqrt(s))) < 4 / math.sqrt(n)
    assert abs(numpy.mean(v * v / s) - 1) < 4 * math.sqrt(2 / n)


def test_the_likelihood_recovers_the_heat_factor():
    """A truth made with a heat factor of 0.0012, measured every sixth
    hour; the heat factor that maximises the likelihood, and its standard
    error from the likelihood's curvature. Over 20 seeds the true value
    lies within two standard errors in 18 (about 95 % would: 19 of 20);
    at least 16 is asked, which 20 honest intervals miss with a
    probability of about 0.3 % (binomial, p = 0.95), and a biased or
    overconfident estimate does not meet."""
    optimize = pytest.importorskip("scipy.optimize")

    inside = 0
    for seed in range(20):
        x, rng = truth(100 + seed, heat_factor=0.0012)
        at = numpy.arange(0, HOURS, 6)
        z = x[at] + rng.normal(0, math.sqrt(R), at.size)

        def negative(heat_factor):
            return -sunheat.summary(heat_factor=float(heat_factor), measurements=(at, z), **PARAMETERS)["log_likelihood"]

        fit = optimize.minimize_scalar(negative, bounds=(0.0005, 0.002), method="bounded", options=dict(xatol=1e-8))
        step = 2e-6
        curvature = (negative(fit.x + step) - 2 * negative(fit.x) + negative(fit.x - step)) / step**2
        inside += abs(fit.x - 0.0012) < 2 / math.sqrt(curvature)
    assert inside >= 16, inside


def test_an_established_kalman_filter_gives_the_same():
    """With no emission (--stefan-boltzmann 0) the model is linear: a
    state-space model whose state intercept is each hour's heat input.
    statsmodels' Kalman filter on the same model, variances and record
    gives the same estimates (measured: within 6e-14 K), variances (9e-16,
    relative) and log likelihood (2e-16, relative)."""
    statespace = pytest.importorskip("statsmodels.tsa.statespace.kalman_filter")
    hours, q, r = 2000, 0.3, 0.4
    rng = numpy.random.default_rng(5)
    at = numpy.arange(2, hours, 5)
    z = 290 + 5 * numpy.sin(at * 0.26) + rng.normal(0, 0.6, at.size)
    ours = sunheat.run(measurements=(at, z), hours=hours, stefan_boltzmann=0, process_noise=q, measurement_noise=r,
                       latitude=35)
    heat = 0.001 * ours.net_radiation.to_numpy()
    endog = numpy.full(hours, numpy.nan)
    endog[at] = z
    kalman = statespace.KalmanFilter(k_endog=1, k_states=1)
    kalman.bind(endog.reshape(-1, 1))
    kalman["design"] = numpy.array([[1.0]])
    kalman["obs_cov"] = numpy.array([[r]])
    kalman["transition"] = numpy.array([[1.0]])
    kalman["selection"] = numpy.array([[1.0]])
    kalman["state_cov"] = numpy.array([[q]])
    # Its intercept at t moves the state from t to t + 1: the next hour's input.
    intercept = numpy.zeros((1, hours))
    intercept[0, :-1] = heat[1:]
    kalman["state_intercept"] = intercept
    # Its first state is hour 0's prediction: 300 K carried by hour 0's input.
    kalman.initialize_known(numpy.array([300.0 + heat[0]]), numpy.array([[0.6 + q]]))
    result = kalman.filter()
    assert numpy.max(numpy.abs(result.filtered_state[0] - ours.temperature.to_numpy())) < 1e-12
    variance = ours.variance.to_numpy()
    assert numpy.max(numpy.abs(result.filtered_state_cov[0, 0] - variance) / variance) < 1e-14
    assert abs(result.llf - ours.attrs["log_likelihood"]) < 1e-13 * abs(result.llf)
