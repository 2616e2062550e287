#pragma once

#include <QImage>

class QSvgRenderer;

QImage drawNightSky();                     // 512 x 512 board background
QImage drawClouds();                       // 640 x 384 sky shown from half the goal on
QImage drawAdvert(QSvgRenderer& shuttle);  // 472 x 267 banner of the advert window
